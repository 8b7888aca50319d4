#pragma once
// The settings dialog's voice part: the "Voice control" switch and the microphone-
// sensitivity slider, both showing the stored preferences each time the dialog opens
// (set without calling their handlers, so opening changes and writes nothing).
// Voice control is on only once the microphone really delivers sound: switching it on
// checks the microphone (a browser first asks the player and listens for a moment, the
// switch showing on meanwhile), and a refusal, a missing device or silence shows the
// no-microphone notice and leaves it off. The slider's value is kept at once and written to disk when the
// dialog closes, not on every step of a drag. A slider alone (the tutorials' strips
// carry one, with no switch) works the same way.
#include "engine/core/component.h"
#include "engine/audio/microphone.h"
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
  void Update() override;
  /// Sets the switch and the slider from the preferences.
  void ShowStored();

  void SettingsPanel_VoiceToggle(Toggle& tg);
  void SettingsPanel_MicSensitivity(Slider& slider);

 private:
  /// Acts on the check's answer: stores voice control on when live, shows the notice
  /// and turns the switch back off when missing; waits while checking.
  void Settle(Toggle& tg, MicrophoneCheck check);
  void Store(bool on);

  bool sensitivityChanged_ = false;
  bool checking_ = false;
};

}  // namespace vornik
