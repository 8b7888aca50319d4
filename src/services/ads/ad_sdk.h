#pragma once
// What the game needs of a mobile advertising SDK. Every event must reach its handler
// on the main thread: an SDK that raises events on other threads posts them through
// AdService::PostToMainThread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vornik {

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  std::function<void()> OnAdLoaded;
  std::function<void()> OnAdOpening;
  std::function<void(const AdReward& reward)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void(const std::string& message)> OnAdFailedToShow;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
  /// Called once per frame on the main thread (deliver finished work).
  virtual void Pump(double realTime) = 0;
};

}  // namespace vornik
