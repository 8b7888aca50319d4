#pragma once
// What the game needs of an analytics SDK: to be started. The SDK we ship is offline:
// it records its start in the trace and writes nothing at all.
#include <memory>

#include "engine/core/subsystem.h"

namespace vornik {

class Engine;

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
};

class AnalyticsService : public Subsystem {
 public:
  explicit AnalyticsService(Engine& engine);
  AnalyticsSdk& sdk() { return *sdk_; }
  void InstallSdk(std::unique_ptr<AnalyticsSdk> sdk) { sdk_ = std::move(sdk); }

 private:
  std::unique_ptr<AnalyticsSdk> sdk_;
};

}  // namespace vornik
