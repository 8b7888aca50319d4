#pragma once
// The settings dialog's voice part: the "Voice control" switch and the microphone-
// sensitivity slider, both showing the stored preferences each time the dialog opens
// (set without calling their handlers, so opening changes and writes nothing).
// Switching voice control on without a capture device shows the no-microphone notice
// and leaves it off. The slider's value is kept at once and written to disk when the
// dialog closes, not on every step of a drag. A slider alone (the tutorials' strips
// carry one, with no switch) works the same way.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Slider;
class Toggle;

class VoiceSettings : public Component {
 public:
  Ref<Toggle> voiceToggle;  // may be unset: a slider alone
  Ref<Slider> micSensSlider;
  /// The no-microphone notice, shown when voice control cannot be turned on.
  Ref<GameObject> noMicPopup;

  void OnEnable() override { ShowStored(); }
  void OnDisable() override;
  /// Sets the switch and the slider from the preferences.
  void ShowStored();

  void SettingsPanel_VoiceToggle(Toggle& tg);
  void SettingsPanel_MicSensitivity(Slider& slider);

 private:
  bool sensitivityChanged_ = false;
};

}  // namespace vornik
