#pragma once
// The no-microphone notice's text in the loaded language, filled each time it opens.
// No code opens the notice: when it shows is up to the scene.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class NoMicPopup : public Component {
 public:
  Ref<Text> nomic_text;

  void OnEnable() override { FillTranslationFields(); }
  void FillTranslationFields();
};

}  // namespace vornik
