#pragma once
// Keeps full-screen advertisements ready: starts the SDK, tops the interstitial queue up
// to three loaded ones (one request per 20 s of real time at most) and shows the oldest
// on request. The rewarded side works the same way; the level start starts its loading
// and the play-on offer shows its cards.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/ads/ad_sdk.h"

namespace vornik {

class AdManager : public Component {
 public:
  std::string interstitialUnitId;
  std::string rewardedAdUnitId;
  int showAdEveryNthGame = 0;
  int gameCounter = 0;
  int bonusAmount = 0;

  std::shared_ptr<InterstitialAd> interstitialAd;
  std::deque<std::shared_ptr<InterstitialAd>> interstitialAdQue;
  bool comingFromInterstitial = false;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::deque<std::shared_ptr<RewardedAd>> rewardedAdQue;
  bool isEligibleForReward = false;

  bool IsAdAvailable_Interstitial() const;
  void ShowAd_Interstitial();
  bool IsAdAvailable_Rewarded() const;
  void ShowAd_Rewarded();

  /// The level start's pacing: counts the start, and shows an interstitial when the
  /// count is a whole multiple of showAdEveryNthGame and one is loaded (never when it
  /// is 0). The level goes on without waiting. Returns whether one was shown.
  bool CountLevelStart();

  /// Starts the rewarded loading sequence; once running, later calls do nothing.
  void StartRewardedLoading();

  /// Called once when the rewarded advertisement on screen closes, after its
  /// earned-reward event when it earned one; whoever shows one sets it just before.
  std::function<void()> rewardedClosed;

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void RequestInterstitial();
  void RequestRewarded();
  Sequence InterstitialAdLoadInterval();
  Sequence RewardedAdLoadInterval();
  static AdRequest BuildRequest();
  /// Drops a failed object once its own handler has returned.
  void Release(std::shared_ptr<void> object);
  void Trace(const char* action, const char* format, const std::string& extra = {});

  WaitForSecondsRealtime _interstitialInterval{20};
  WaitForSecondsRealtime _rewardedInterval{20};
  SequenceHandle rewardedLoading_;
  // Requested objects until they report loaded or failed: the SDK keeps no object
  // alive, and an older request may still be loading when a newer one is made.
  std::vector<std::shared_ptr<InterstitialAd>> interstitialInFlight_;
  std::vector<std::shared_ptr<RewardedAd>> rewardedInFlight_;
};

}  // namespace vornik
