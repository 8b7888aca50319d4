/*
 * Keeps a switch's mark in step with the autoAim preference and its look in step with
 * voiceControl. Start and OnEnable read both through ShowStored, a press goes through
 * Toggle_AutoRotate, and Update polls voiceControl so that a change made elsewhere shows here too.
 * ShowActive does all the dimming and records the result in active_, which Update compares
 * against.
 */
#include "ui/auto_rotate_button.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(AutoRotateButton, VORNIK_FIELD(on).Required(), VORNIK_FIELD(voiceHint), VORNIK_FIELD(button),
                 VORNIK_FIELD(label), VORNIK_FIELD(inactiveAlpha).Range(0, 1), VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(AutoRotateButton, VORNIK_HANDLER(Toggle_AutoRotate));

namespace {
bool VoiceOn() { return GameManager::Instance()->GameDataManager->voiceControl != 0; }
}  // namespace

void AutoRotateButton::ShowStored() {
  on->SetEnabled(GameManager::Instance()->GameDataManager->autoAim != 0);
  ShowActive(!voiceHint || VoiceOn());
}

void AutoRotateButton::Update() {
  if (voiceHint && active_ != VoiceOn()) ShowActive(!active_);
}

void AutoRotateButton::ShowActive(bool active) {
  active_ = active;
  if (!voiceHint) return;
  // Captured once, before the first dimming: reading the alphas again while dimmed would apply the
  // share twice, taking 1 to 0.45 and then to 0.2025.
  if (!authored_) {  // the scene's own opacities, restored when active
    authored_ = true;
    labelAlpha_ = label ? label->color.a : 1;
    markAlpha_ = on->color.a;
  }
  voiceHint->SetActive(!active);
  if (button) button->interactable = active;
  if (label) label->color.a = active ? labelAlpha_ : labelAlpha_ * inactiveAlpha;
  on->color.a = active ? markAlpha_ : markAlpha_ * inactiveAlpha;
}

void AutoRotateButton::Toggle_AutoRotate() {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  data.autoAim = data.autoAim == 0 ? 1 : 0;
  on->SetEnabled(data.autoAim == 1);
  data.SavePrefs();
}

}  // namespace vornik
