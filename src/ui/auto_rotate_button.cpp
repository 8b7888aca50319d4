/*
 * Reads and writes the autoAim preference through the GameManager singleton and mirrors it in the
 * on mark, keeping no copy of its own.
 */
#include "ui/auto_rotate_button.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/image.h"

namespace vornik {

VORNIK_COMPONENT(AutoRotateButton, VORNIK_FIELD(on).Required(),
                 VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(AutoRotateButton, VORNIK_HANDLER(Toggle_AutoRotate));

void AutoRotateButton::ShowStored() { on->SetEnabled(GameManager::Instance()->GameDataManager->autoAim != 0); }

void AutoRotateButton::Toggle_AutoRotate() {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  // Any nonzero value counts as on here, so a stored 2 becomes 0, not 1.
  data.autoAim = data.autoAim == 0 ? 1 : 0;
  on->SetEnabled(data.autoAim == 1);
  data.SavePrefs();
}

}  // namespace vornik
