#pragma once
// The auto-aim switch: a button whose "on" mark shows the autoAim preference. The mark
// is set from the preference when the button starts and each time it is shown again
// (its dialog opens), and follows the button's own presses in between.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Image;

class AutoRotateButton : public Component {
 public:
  /// The mark of the switched-on state.
  Ref<Image> on;

  void Start() override { ShowStored(); }
  void OnEnable() override { ShowStored(); }
  /// Flips autoAim between 0 and 1, shows the mark exactly when it is 1, and stores
  /// the preferences.
  void Toggle_AutoRotate();

 private:
  void ShowStored();
};

}  // namespace vornik
