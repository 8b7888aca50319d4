/*
 * Creates the advertising SDK on first use and carries its events to the main thread. Callbacks
 * are queued under a mutex; each end of frame pumps the SDK first and drains the queue after, so a
 * load that completes in a pump reaches its handler in that same frame.
 */
#include "services/ads/ad_service.h"

#include "engine/core/engine.h"

namespace vornik {

VORNIK_SUBSYSTEM(AdService);

AdService::AdService(Engine& engine) : engine_(engine) {}

AdSdk& AdService::sdk() {
  if (!sdk_) {
    // Made on first use: the house cards come from the content, loaded by then.
    sdk_ = std::make_unique<OfflineAdSdk>([this](std::function<void()> f) { PostToMainThread(std::move(f)); },
                                          LoadHouseCards(engine_.content.root()));
  }
  return *sdk_;
}

OfflineAdSdk* AdService::offline() { return dynamic_cast<OfflineAdSdk*>(&sdk()); }

void AdService::PostToMainThread(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.push_back(std::move(callback));
}

void AdService::DeliverPosted() {
  while (true) {
    std::function<void()> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (posted_.empty()) return;
      next = std::move(posted_.front());
      posted_.pop_front();
    }
    // Called with the lock released, because a callback may post another one; this same loop then
    // delivers it.
    next();
  }
}

void AdService::EndOfFrame() {
  if (!sdk_) return;  // nothing was ever requested
  sdk_->Pump(engine_.time.realtimeSinceStartup());
  DeliverPosted();
}

}  // namespace vornik
