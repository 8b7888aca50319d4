/*
 * Keeps the voice switch and the sensitivity slider in step with the stored preferences. A
 * switch-on goes through Settle, which either finishes at once or leaves checking_ set so that
 * Update asks again each frame until there is an answer. Slider moves only mark a change, which
 * OnDisable saves.
 */
#include "ui/voice_settings.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace vornik {

VORNIK_COMPONENT(VoiceSettings, VORNIK_FIELD(voiceToggle), VORNIK_FIELD(micSensSlider).Required(), VORNIK_FIELD(noMicPopup));
VORNIK_HANDLERS(VoiceSettings, VORNIK_HANDLER_ARG(SettingsPanel_VoiceToggle, Toggle),
                VORNIK_HANDLER_ARG(SettingsPanel_MicSensitivity, Slider));

void VoiceSettings::ShowStored() {
  const GameDataManager& data = *GameManager::Instance()->GameDataManager;
  if (voiceToggle) voiceToggle->SetIsOnWithoutNotify(data.voiceControl != 0);
  micSensSlider->SetValueWithoutNotify(data.micSensPref);
  // The slider now matches the preference, so closing without a move saves nothing.
  sensitivityChanged_ = false;
}

void VoiceSettings::OnDisable() {
  // A check still under way when the dialog closes leaves voice control off.
  if (checking_ && voiceToggle) voiceToggle->SetIsOnWithoutNotify(false);
  // Cleared after the test above has used it, so reopening does not resume the old check.
  checking_ = false;
  if (!sensitivityChanged_) return;
  sensitivityChanged_ = false;
  GameManager::Instance()->GameDataManager->SavePrefs();
}

void VoiceSettings::SettingsPanel_VoiceToggle(Toggle& tg) {
  // Drops any check under way, so that switching off during one cannot be overturned by a late
  // answer from Update.
  checking_ = false;
  if (tg.isOn) {
    Settle(tg, Microphone::Of(engine()).CheckDevice());
    return;
  }
  Store(false);
}

void VoiceSettings::Update() {
  if (checking_ && voiceToggle) Settle(*voiceToggle, Microphone::Of(engine()).CheckDevice());
}

void VoiceSettings::Settle(Toggle& tg, MicrophoneCheck check) {
  checking_ = check == MicrophoneCheck::Checking;
  if (checking_) return;  // the switch shows on; nothing is stored yet
  if (check == MicrophoneCheck::Live) {
    Store(true);
    return;
  }
  // Set without notifying, or the switch would call its handler again. The stored preference is
  // left untouched.
  tg.SetIsOnWithoutNotify(false);
  if (noMicPopup) noMicPopup->SetActive(true);
}

void VoiceSettings::Store(bool on) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  data.voiceControl = on ? 1 : 0;
  data.SavePrefs();
}

void VoiceSettings::SettingsPanel_MicSensitivity(Slider& slider) {
  GameManager::Instance()->GameDataManager->micSensPref = slider.value;
  sensitivityChanged_ = true;
}

}  // namespace vornik
