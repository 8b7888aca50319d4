/*
 * Carries out button actions whose details come from the component passed in: an OpenCloseCfg
 * lists the panels to switch, a LevelButton gives the scene to load. The handler itself holds no
 * state.
 */
#include "ui/ui_button_handler.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "ui/level_button.h"

namespace vornik {

VORNIK_COMPONENT(OpenCloseCfg, VORNIK_FIELD(thingsToOpen), VORNIK_FIELD(thingsToClose));

VORNIK_COMPONENT(UIButtonHandler);
VORNIK_HANDLERS(UIButtonHandler, VORNIK_HANDLER_ARG(OpenPanel, OpenCloseCfg), VORNIK_HANDLER(ReloadLevel),
                VORNIK_HANDLER_ARG(LoadLevel, LevelButton));

void UIButtonHandler::OpenPanel(OpenCloseCfg& cfg) {
  // Hiding comes first so that an object in both lists stays visible; empty slots are skipped.
  for (const Ref<GameObject>& o : cfg.thingsToClose)
    if (o) o->SetActive(false);
  for (const Ref<GameObject>& o : cfg.thingsToOpen)
    if (o) o->SetActive(true);
}

void UIButtonHandler::ReloadLevel() { engine().scenes.LoadScene(engine().scenes.activeBuildIndex()); }

// The scene comes from the button's own buildIndex, with no lookup in the season data.
void UIButtonHandler::LoadLevel(LevelButton& lb) {
  if (!lb.isLocked) engine().scenes.LoadScene(lb.buildIndex);
}

}  // namespace vornik
