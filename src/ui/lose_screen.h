#pragma once
// The lose panel's header and text in the loaded language, filled each time it opens.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class LoseScreen : public Component {
 public:
  Ref<Text> losescreen_header;
  Ref<Text> losescreen_text;

  void OnEnable() override { FillTranslationFields(); }
  void FillTranslationFields();
};

}  // namespace vornik
