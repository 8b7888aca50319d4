/*
 * Hands the address configured on the component to the engine's application layer when a button
 * calls the registered OnButton handler.
 */
#include "ui/open_url.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"

namespace vornik {

VORNIK_COMPONENT(OpenURL, VORNIK_FIELD(urlToOpen));
VORNIK_HANDLERS(OpenURL, VORNIK_HANDLER(OnButton));

void OpenURL::OnButton() { engine().application.OpenURL(urlToOpen); }

}  // namespace vornik
