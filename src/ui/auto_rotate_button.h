#pragma once
// The auto-aim switch: a button whose "on" mark shows the autoAim preference. The mark
// is set from the preference when the button starts and each time it is shown again
// (its dialog opens), and follows the button's own presses in between.
//
// Auto aim matters only while voice control is on (with it on the head keeps its
// automatic sweep and the voice only fires). A switch given a `voiceHint` shows that:
// while voice control is off it is inactive (its button not interactable, its label
// dimmed) and the hint ("with voice control") is shown, and it follows the voice
// switch at once.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Button;
class Image;
class Text;

class AutoRotateButton : public Component {
 public:
  /// The mark of the switched-on state.
  Ref<Image> on;
  /// Optional: the line shown while voice control is off; without it the switch is
  /// always active.
  Ref<GameObject> voiceHint;
  /// Optional, with voiceHint: the switch's button and label, made inactive and dimmed.
  Ref<Button> button;
  Ref<Text> label;
  /// The label's and the mark's opacity while inactive, as a share of their own.
  float inactiveAlpha = 0.45f;

  void Start() override { ShowStored(); }
  void OnEnable() override { ShowStored(); }
  void Update() override;
  /// Flips autoAim between 0 and 1, shows the mark exactly when it is 1, and stores
  /// the preferences.
  void Toggle_AutoRotate();
  /// Whether the switch is shown active (always without a voiceHint).
  bool Active() const { return active_; }

 private:
  void ShowStored();
  void ShowActive(bool active);

  bool active_ = true;
  bool authored_ = false;
  float labelAlpha_ = 1, markAlpha_ = 1;
};

}  // namespace vornik
