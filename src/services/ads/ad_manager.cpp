#include "services/ads/ad_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "services/ads/ad_service.h"

namespace vornik {

namespace {
// Removes `object` from `list` and hands it over; null when it is not there.
template <class T>
std::shared_ptr<T> TakeOut(std::vector<std::shared_ptr<T>>& list, const T* object) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != object) continue;
    std::shared_ptr<T> found = std::move(*it);
    list.erase(it);
    return found;
  }
  return nullptr;
}
}  // namespace

VORNIK_COMPONENT(AdManager, VORNIK_FIELD(interstitialUnitId), VORNIK_FIELD(rewardedAdUnitId),
                 VORNIK_FIELD(showAdEveryNthGame), VORNIK_FIELD(gameCounter), VORNIK_FIELD(bonusAmount));

AdRequest AdManager::BuildRequest() { return AdRequest{{"game"}, {{"max_ad_content_rating", "T"}}}; }

void AdManager::Trace(const char* action, const char* format, const std::string& extra) {
  TraceFields fields{{"action", action}, {"format", format}};
  if (!extra.empty()) fields["message"] = extra;
  engine().trace.Emit("ad", fields);
}

void AdManager::Release(std::shared_ptr<void> object) {
  // Freed after the frame, never inside a handler of the object itself.
  if (object) engine().GetSubsystem<AdService>()->PostToMainThread([object = std::move(object)] {});
}

void AdManager::Start() {
  engine().GetSubsystem<AdService>()->sdk().Initialize([] {});
  StartSequence(InterstitialAdLoadInterval());
}

void AdManager::RequestInterstitial() {
  auto ad = engine().GetSubsystem<AdService>()->sdk().CreateInterstitial(interstitialUnitId);
  interstitialAd = ad;
  interstitialInFlight_.push_back(ad);
  Ref<AdManager> self = this;
  const InterstitialAd* raw = ad.get();
  // Handlers hold the manager weakly: an SDK object may outlive it. The object that
  // finished loading is queued, not the newest one: a load that outlasts the next
  // request would otherwise queue the newest object twice, and the copy left behind
  // once it is shown and destroyed would block the queue for good.
  ad->OnAdLoaded = [self, raw] {
    if (!self) return;
    if (auto loaded = TakeOut(self->interstitialInFlight_, raw)) {
      self->interstitialAdQue.push_back(std::move(loaded));
      self->Trace("loaded", "interstitial");
    }
  };
  ad->OnAdFailedToLoad = [self, raw](const std::string& message) {
    Log("Ad failed to load: " + message);
    if (!self) return;
    self->Release(TakeOut(self->interstitialInFlight_, raw));
    self->Trace("failed", "interstitial", message);
  };
  ad->OnAdOpening = [] {};
  std::weak_ptr<InterstitialAd> weak = ad;
  ad->OnAdClosed = [self, weak] {
    if (!self) return;
    self->comingFromInterstitial = true;
    // The object that closed is the one destroyed: it was already taken out of the
    // queue by the show, so a destroyed object is never tested or shown again.
    if (auto closed = weak.lock()) closed->Destroy();
    self->Trace("closed", "interstitial");
  };
  ad->OnAdLeavingApplication = [] {};
  ad->LoadAd(BuildRequest());
  Trace("requested", "interstitial");
}

void AdManager::RequestRewarded() {
  auto ad = engine().GetSubsystem<AdService>()->sdk().CreateRewarded(rewardedAdUnitId);
  rewardedAd = ad;
  rewardedInFlight_.push_back(ad);
  Ref<AdManager> self = this;
  const RewardedAd* raw = ad.get();
  ad->OnAdLoaded = [self, raw] {  // the object that loaded, as for interstitials
    if (!self) return;
    if (auto loaded = TakeOut(self->rewardedInFlight_, raw)) {
      self->rewardedAdQue.push_back(std::move(loaded));
      self->Trace("loaded", "rewarded");
    }
  };
  ad->OnAdOpening = [] {};
  ad->OnUserEarnedReward = [self](const AdReward&) {
    if (self) self->isEligibleForReward = true;
  };
  ad->OnAdClosed = [self] {
    if (!self) return;
    self->Trace("closed", "rewarded");
    if (auto closed = std::move(self->rewardedClosed)) {
      self->rewardedClosed = nullptr;
      closed();
    }
  };
  ad->OnAdFailedToLoad = [self, raw](const std::string& message) {
    if (!self) return;
    self->Release(TakeOut(self->rewardedInFlight_, raw));
    self->Trace("failed", "rewarded", message);
  };
  ad->OnAdFailedToShow = [](const std::string&) {};
  ad->LoadAd(BuildRequest());
  Trace("requested", "rewarded");
}

Sequence AdManager::InterstitialAdLoadInterval() {
  RequestInterstitial();
  while (true) {
    co_await _interstitialInterval;
    if (interstitialAdQue.size() <= 2) RequestInterstitial();
  }
}

Sequence AdManager::RewardedAdLoadInterval() {
  RequestRewarded();
  while (true) {
    co_await _rewardedInterval;
    if (rewardedAdQue.size() <= 2) RequestRewarded();
  }
}

void AdManager::StartRewardedLoading() {
  if (!rewardedLoading_.IsRunning()) rewardedLoading_ = StartSequence(RewardedAdLoadInterval());
}

bool AdManager::CountLevelStart() {
  ++gameCounter;
  // A period of 0 means "never" (and must not divide by zero); a negative one has the
  // same multiples as its positive counterpart.
  if (showAdEveryNthGame == 0 || gameCounter % showAdEveryNthGame != 0) return false;
  if (!IsAdAvailable_Interstitial()) return false;
  ShowAd_Interstitial();
  return true;
}

bool AdManager::IsAdAvailable_Interstitial() const {
  return !interstitialAdQue.empty() && interstitialAdQue.front()->IsLoaded();
}

void AdManager::ShowAd_Interstitial() {
  if (interstitialAdQue.empty()) return;
  auto ad = interstitialAdQue.front();
  interstitialAdQue.pop_front();
  Trace("shown", "interstitial");
  ad->Show();
}

bool AdManager::IsAdAvailable_Rewarded() const {
  return !rewardedAdQue.empty() && rewardedAdQue.front()->IsLoaded();
}

void AdManager::ShowAd_Rewarded() {
  if (rewardedAdQue.empty()) return;
  auto ad = rewardedAdQue.front();
  rewardedAdQue.pop_front();
  Trace("shown", "rewarded");
  ad->Show();
}

void AdManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (isEligibleForReward) isEligibleForReward = false;
  else if (comingFromInterstitial) comingFromInterstitial = false;
}

}  // namespace vornik
