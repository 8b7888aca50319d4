// The play-on offer: a loss with a rewarded card ready opens the offer instead of the
// lose panel, once per attempt, for kPlayOnSeconds of game time. Taken, it shows the
// card; watched to its end the card pays bonusAmount shot markers and the level goes
// back to the player's turn, as after any turn. Declined, run out or the card closed
// early, the lose panel follows.
#include "core/game_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"
#include "level/shot_remaining.h"
#include "services/ads/ad_manager.h"

namespace vornik {

void LevelManager::TracePlayOn(const char* action) { engine().trace.Emit("playon", {{"action", action}}); }

bool LevelManager::OfferPlayOn() {
  AdManager* ads = GameManager::Instance()->AdManager.Get();
  if (playOnUsed_ || !ads || ads->bonusAmount <= 0 || !bonusShotMarker || !playOnPanel || markerSlots_.empty())
    return false;
  if (!ads->IsAdAvailable_Rewarded()) return false;
  playOnUsed_ = true;
  TracePlayOn("offered");
  playOn = StartSequence(StartPlayOn());
  return true;
}

Sequence LevelManager::StartPlayOn() {
  SetActive(playOnPanel, true);
  playOnStartedAt_ = time().time();
  WaitForSeconds offerLength(kPlayOnSeconds);
  co_await offerLength;
  TracePlayOn("expired");
  LaunchLosePanel();
}

float LevelManager::PlayOnSecondsLeft() const {
  if (!playOn.IsRunning()) return 0;
  return std::max(0.0f, kPlayOnSeconds - static_cast<float>(time().time() - playOnStartedAt_));
}

void LevelManager::SkipPlayOn() {
  if (playOn.IsRunning()) TracePlayOn("declined");
  StopSequence(playOn);
  LaunchLosePanel();
}

void LevelManager::AcceptPlayOn() {
  // Only an open offer can be taken (a tap that comes after it ran out does nothing).
  if (!playOn.IsRunning()) return;
  StopSequence(playOn);
  AdManager* ads = GameManager::Instance()->AdManager.Get();
  if (!ads || !ads->IsAdAvailable_Rewarded()) {
    LaunchLosePanel();
    return;
  }
  TracePlayOn("accepted");
  SetActive(playOnPanel, false);
  watchingCard_ = true;
  ads->isEligibleForReward = false;  // only this card's reward counts
  Ref<LevelManager> self = this;
  ads->rewardedClosed = [self] {
    if (self) self->RewardedCardClosed();
  };
  ads->ShowAd_Rewarded();
}

void LevelManager::RewardedCardClosed() {
  watchingCard_ = false;
  AdManager* ads = GameManager::Instance()->AdManager.Get();
  if (!ads || !ads->isEligibleForReward) {
    LaunchLosePanel();
    return;
  }
  ads->isEligibleForReward = false;
  // The new markers stand where the level's first ones stood, the last one added
  // going first, as the scene's own markers do.
  for (int i = 0; i < ads->bonusAmount; ++i) {
    const size_t slot = static_cast<size_t>(i);
    Vec3 at = markerSlots_[std::min(slot, markerSlots_.size() - 1)];
    if (slot >= markerSlots_.size()) at.x -= 0.5f * static_cast<float>(slot - markerSlots_.size() + 1);
    GameObject* marker = Instantiate(bonusShotMarker, at);
    shotsRemaining.push_back(marker->GetComponent<ShotRemaining>());
  }
  TracePlayOn("rewarded");
  TraceShots();
  // Back to the player's turn through the camera's return, as after a turn.
  SetGameState(GameState::CamFocus);
  StartSequence(ReturnCam());
}

}  // namespace vornik
