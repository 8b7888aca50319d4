#pragma once
// The return-to-menu question in the loaded language, filled each time it opens. Its
// answers are the menu handlers' (UIButtons).
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class ReturnMenuPopup : public Component {
 public:
  Ref<Text> returnmenu_text;

  void OnEnable() override { FillTranslationFields(); }
  void FillTranslationFields();
};

}  // namespace vornik
