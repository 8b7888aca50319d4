/*
 * Waits in a sequence, then initialises whichever SDK the service holds at that moment, so one
 * installed during the wait is the one started.
 */
#include "services/analytics/analytics_starter.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "services/analytics/analytics_sdk.h"

namespace vornik {

VORNIK_COMPONENT(AnalyticsStarter);

void AnalyticsStarter::Start() { StartSequence(Init()); }

Sequence AnalyticsStarter::Init() {
  co_await _delay;
  engine().GetSubsystem<AnalyticsService>()->sdk().Initialize();
}

}  // namespace vornik
