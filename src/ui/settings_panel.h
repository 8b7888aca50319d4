#pragma once
// The settings dialog: its labels in the loaded language and its switches showing the
// stored preferences, all refreshed every time the dialog opens, and the dialog's own
// buttons (close, privacy policy, mute, aim guide).
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;
class Toggle;

class SettingsPanel : public Component {
 public:
  Ref<Text> settings_header;
  Ref<Text> settings_mutesounds;
  /// Optional: a dialog without a music switch has no such label.
  Ref<Text> settings_mutemusic;
  /// The product's privacy policy page, set in the scene.
  std::string privacyPolicyURL;
  Ref<Toggle> muteSound;
  /// Optional: the "No effects" switch (its presses go to UIButtons).
  Ref<Toggle> disableEffects;
  /// Optional: the aim guide's switch (on while the guide is shown).
  Ref<Toggle> aimGuide;

  void OnEnable() override { FillTranslationFields(); }
  /// The labels from the loaded language, then the mute, effects and aim-guide toggles set from
  /// their preferences. The toggles are set without calling their handlers: opening
  /// the dialog changes nothing and writes nothing.
  void FillTranslationFields();

  void Generic_CloseDialog(GameObject& dialogToClose);
  void SettingsPanel_Link_PrivacyPolicy();
  /// muteSound preference = 1 while tg is on, else 0; stored at once.
  void SettingsPanel_MuteToggle(Toggle& tg);
  /// aimGuide preference = 1 while tg is on, else 0; stored at once.
  void SettingsPanel_AimGuideToggle(Toggle& tg);
};

}  // namespace vornik
