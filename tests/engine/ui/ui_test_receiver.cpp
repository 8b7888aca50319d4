/*
 * Records each handler call as a line of text, in the order the calls arrive, and registers the
 * handlers by name so that scene data can reach them.
 */
#include "engine/ui/ui_test_receiver.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace vornik {

void UiTestReceiver::Flip(Toggle& t) { calls.push_back(std::string("Flip ") + (t.isOn ? "on" : "off")); }
// The cast drops the fraction: 2.7 is recorded as "Slide 2".
void UiTestReceiver::Slide(Slider* s) { calls.push_back("Slide " + std::to_string(static_cast<int>(s->value))); }

VORNIK_COMPONENT(UiTestReceiver);
VORNIK_HANDLERS(UiTestReceiver, VORNIK_HANDLER(Ping), VORNIK_HANDLER_ARG(Close, GameObject),
                VORNIK_HANDLER_ARG(Flip, Toggle), VORNIK_HANDLER_ARG(Slide, Slider),
                VORNIK_HANDLER_ARG(Pick, UiTestReceiver));

}  // namespace vornik
