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
  sensitivityChanged_ = false;
}

void VoiceSettings::OnDisable() {
  if (!sensitivityChanged_) return;
  sensitivityChanged_ = false;
  GameManager::Instance()->GameDataManager->SavePrefs();
}

void VoiceSettings::SettingsPanel_VoiceToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  if (tg.isOn && !Microphone::Of(engine()).HasDevice()) {
    tg.SetIsOnWithoutNotify(false);
    if (noMicPopup) noMicPopup->SetActive(true);
    return;
  }
  data.voiceControl = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

void VoiceSettings::SettingsPanel_MicSensitivity(Slider& slider) {
  GameManager::Instance()->GameDataManager->micSensPref = slider.value;
  sensitivityChanged_ = true;
}

}  // namespace vornik
