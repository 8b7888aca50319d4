#pragma once
// Holds the running game's advertising SDK (the offline one unless a platform installs
// another) and the main-thread queue through which every SDK event reaches the game.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/subsystem.h"
#include "services/ads/ad_sdk.h"
#include "services/ads/offline_ad_sdk.h"

namespace vornik {

class Engine;

class AdService : public Subsystem {
 public:
  explicit AdService(Engine& engine);

  AdSdk& sdk();
  /// The offline SDK, or null when another SDK was installed.
  OfflineAdSdk* offline();
  void InstallSdk(std::unique_ptr<AdSdk> sdk) { sdk_ = std::move(sdk); }

  /// Safe from any thread; `callback` runs on the main thread at the end of a frame.
  void PostToMainThread(std::function<void()> callback);
  /// Runs the posted callbacks (end of every frame; tests may call it directly).
  void DeliverPosted();

  void EndOfFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<AdSdk> sdk_;
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace vornik
