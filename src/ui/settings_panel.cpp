/*
 * Fills the settings dialog from two sources, the loaded language for the labels and the
 * GameDataManager for the switches, and carries presses back the other way. A press changes the
 * preference in memory and saves it in the same call, so the next opening, which reads the same
 * fields, shows what was last chosen. The effects switch is only displayed by this class.
 */
#include "ui/settings_panel.h"

#include "core/game_data_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "core/locale/loaded_texts.h"

namespace vornik {

VORNIK_COMPONENT(SettingsPanel, VORNIK_FIELD(settings_header).Required(), VORNIK_FIELD(settings_mutesounds).Required(),
                 VORNIK_FIELD(settings_mutemusic), VORNIK_FIELD(privacyPolicyURL), VORNIK_FIELD(muteSound).Required(),
                 VORNIK_FIELD(disableEffects), VORNIK_FIELD(aimGuide), VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(SettingsPanel, VORNIK_HANDLER_ARG(Generic_CloseDialog, GameObject),
                VORNIK_HANDLER(SettingsPanel_Link_PrivacyPolicy), VORNIK_HANDLER_ARG(SettingsPanel_MuteToggle, Toggle),
                VORNIK_HANDLER_ARG(SettingsPanel_AimGuideToggle, Toggle));

void SettingsPanel::FillTranslationFields() {
  const LanguageTemplate& texts = LoadedTexts();
  settings_header->text = texts.SETTINGS_HEADER;
  settings_mutesounds->text = texts.SETTINGS_MUTESOUNDS;
  // The optional references are tested before use; the header, the mute label and the mute switch
  // are not, and rely on being registered as Required().
  if (settings_mutemusic) settings_mutemusic->text = texts.SETTINGS_MUTEMUSIC;
  const GameDataManager& prefs = *GameManager::Instance()->GameDataManager;
  // Preferences are integers, and any non-zero value shows as on.
  muteSound->SetIsOnWithoutNotify(prefs.muteSound != 0);
  if (disableEffects) disableEffects->SetIsOnWithoutNotify(prefs.disableEffects != 0);
  if (aimGuide) aimGuide->SetIsOnWithoutNotify(prefs.aimGuide != 0);
}

void SettingsPanel::Generic_CloseDialog(GameObject& dialogToClose) { dialogToClose.SetActive(false); }

void SettingsPanel::SettingsPanel_Link_PrivacyPolicy() { engine().application.OpenURL(privacyPolicyURL); }

void SettingsPanel::SettingsPanel_MuteToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  // The state is read from the toggle passed in, not from the muteSound field, and must be set
  // before SavePrefs for the save to include it.
  data.muteSound = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

void SettingsPanel::SettingsPanel_AimGuideToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  data.aimGuide = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

}  // namespace vornik
