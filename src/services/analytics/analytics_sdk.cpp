/*
 * Supplies a default analytics SDK that only emits a trace event when started, so the service has
 * a usable SDK from construction until another is installed.
 */
#include "services/analytics/analytics_sdk.h"

#include "engine/core/engine.h"

namespace vornik {

VORNIK_SUBSYSTEM(AnalyticsService);

namespace {

class OfflineAnalyticsSdk : public AnalyticsSdk {
 public:
  explicit OfflineAnalyticsSdk(Engine& engine) : engine_(engine) {}
  void Initialize() override { engine_.trace.Emit("analytics", {{"action", "initialised"}}); }

 private:
  Engine& engine_;
};

}  // namespace

AnalyticsService::AnalyticsService(Engine& engine) : sdk_(std::make_unique<OfflineAnalyticsSdk>(engine)) {}

}  // namespace vornik
