#pragma once
// The lose panel's header and text in the loaded language, filled each time it opens.
// The text says how many enemies still stand: LOSESCREEN_TEXT for one,
// LOSESCREEN_TEXT_MANY with their number for more.
#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;
struct LanguageTemplate;

class LoseScreen : public Component {
 public:
  Ref<Text> losescreen_header;
  Ref<Text> losescreen_text;

  void OnEnable() override { FillTranslationFields(); }
  void FillTranslationFields();
};

/// The lose panel's text for `standing` enemies in `texts`.
std::string EnemiesStandingText(const LanguageTemplate& texts, size_t standing);

}  // namespace vornik
