// The score, the shot markers and the end of a level: the lose panel, the bonus for
// markers left over, the win panel's count-up with stars and coins, and the stored
// best result.
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "core/locale/locale_manager.h"
#include "core/session_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"
#include "level/shot_remaining.h"
#include "world/sfx_manager.h"

namespace vornik {

void LevelManager::TraceShots() {
  engine().trace.Emit("shots", {{"remaining", shotsRemaining.size()}});
}

void LevelManager::UpdateScore(int val) {
  score += val;
  scoreText->text = LoadedTexts().SCORE_TEXT + std::to_string(score);
  // The best-score line follows a new record as it is made; `highScore` keeps the
  // stored best, which the result compares against.
  if (score > highScore) highScoreText->text = LoadedTexts().HIGHSCORE_TEXT + std::to_string(score);
  engine().trace.Emit("score", {{"score", score}});
}

void LevelManager::DecreaseShotsRemaining() {
  // With no marker left (a touch right after the automatic charge took the last one)
  // there is nothing to fade; the shot still counts.
  ShotRemaining* marker = nullptr;
  if (!shotsRemaining.empty()) {
    marker = shotsRemaining.back().Get();
    // Taken off the list before it fades, so the list holds just the unused markers; Evaluate and
    // the bonus go by it, while the object itself lives on for 0.5 s.
    shotsRemaining.pop_back();
  }
  ++shotsTaken;
  if (marker) marker->FadeOut();
  TraceShots();
}

int LevelManager::ShotsLeft() const {
  const int markers = static_cast<int>(shotsRemaining.size());
  const GameState now = gameState_ == GameState::Paused ? previousState_ : gameState_;
  return now == GameState::Charged ? (markers + 2) / 2 : (markers + 1) / 2;
}

// Shows the panel but leaves the state as it is: Evaluate sets EndScreen first, and IsIdle then
// takes the active panel as the end of the level.
void LevelManager::LaunchLosePanel() {
  if (playOnPanel && playOnPanel->activeSelf()) playOnPanel->SetActive(false);
  SetActive(losePanel, true);
  if (SFXManager* sounds = SoundsOn()) sounds->PlayLoseSting();
  engine().trace.Emit("result", {{"outcome", "lose"}, {"score", score}, {"stars", 0}, {"newRecord", false}, {"coins", 0}});
}

// Turns unused markers into points, one every 0.25 s, then opens the win panel. Two markers left
// add 2 * 5000 = 10000 points, and the panel follows after 2 * 0.25 + 0.5 = 1 s. The bonus must be
// complete before LaunchWinPanel, which hands the score on by value.
Sequence LevelManager::PreLaunchScoreRemainings() {
  if (shotsRemaining.empty()) {
    LaunchWinPanel();
    co_return;
  }
  for (size_t i = 0; i < shotsRemaining.size(); ++i) {
    // A marker whose object is gone, or a level without the particle template, shows no effect but
    // still earns the bonus.
    if (shotsRemaining[i] && shotsRemScoreParticle)
      Destroy(Instantiate(shotsRemScoreParticle, shotsRemaining[i]->transform().position()), 1);
    UpdateScore(kBonusPerMarker);
    co_await quarterSec;
  }
  co_await halfSec;
  LaunchWinPanel();
}

void LevelManager::LaunchWinPanel() {
  GameManager* gm = GameManager::Instance();
  SetActive(clearedBanner, false);  // the panel's own headline takes over
  SetActive(winPanel, true);
  if (SFXManager* sounds = SoundsOn()) sounds->PlayWinSting();
  gm->SessionManager->sessionLevelsCompleted += 1;
  const Level& level = gm->GameDataManager->LevelAt(selectedSeason_, selectedLevel_);
  panelHighScoreText->text = LoadedTexts().HIGHSCORE_TEXT + std::to_string(highScore);
  StartSequence(CountScore(score, level.scoreMax, highScore, level.starCount));
}

Sequence LevelManager::CountScore(int finalScore, int scoreToCompare, int savedScore, int savedStarCount) {
  const LanguageTemplate& texts = LoadedTexts();
  resultText->text = texts.WINSCREEN_LEVELCLEARED_TEXT;
  int counted = 0, stars = 0, newStars = 0;
  bool pop1 = false, pop2 = false, pop3 = false, newRecord = false;
  bool finishing = false;
  const double m = scoreToCompare;
  while (counted < finalScore) {
    counted += kCountStep;
    const double c = counted;
    if (c >= 0.3 * m && !pop1) {
      pop1 = true;
      winAnimator->SetTrigger("pop1");
      ++stars;
      if (SFXManager* sounds = SoundsOn()) sounds->PlayStarPop(stars);
      resultText->text = texts.WINSCREEN_WARMINGUP_TEXT;
    } else if (c >= 0.6 * m && !pop2) {
      pop2 = true;
      winAnimator->SetTrigger("pop2");
      ++stars;
      if (SFXManager* sounds = SoundsOn()) sounds->PlayStarPop(stars);
      resultText->text = texts.WINSCREEN_GOODJOB_TEXT;
    } else if (c >= 0.9 * m && !pop3) {
      pop3 = true;
      winAnimator->SetTrigger("pop3");
      ++stars;
      if (SFXManager* sounds = SoundsOn()) sounds->PlayStarPop(stars);
      resultText->text = texts.WINSCREEN_EXCELLENT_TEXT;
    } else if (c >= 0.9 * m && shotsTaken == 1) {
      resultText->text = texts.WINSCREEN_ACE_TEXT;
    }
    if (stars - savedStarCount >= 1) {
      earnedCoinText->SetEnabled(true);
      SetActive(coinImg, true);
      newStars = stars - savedStarCount;
      earnedCoinText->text = LoadedTexts().WINSCREEN_EARNED_TEXT + std::to_string(newStars * kCoinsPerStar);
    }
    panelScoreText->text = texts.SCORE_TEXT + std::to_string(counted);
    if (counted > savedScore) {
      newRecord = true;
      panelHighScoreText->text = texts.NEWHIGHSCORE_TEXT + std::to_string(counted);
    }
    if (finishing) continue;
    co_await WaitForFrame{};
    // A tap finishes the count at once: the remaining passes run within this frame,
    // with the same stars, coins and record as frame by frame, and the result follows
    // without its pauses.
    finishing = input().GetPointerDown();
  }
  if (!finishing) {
    co_await quarterSec;
    co_await quarterSec;
  }
  winAnimator->SetTrigger("resultfadein");
  if (!finishing) {
    co_await halfSec;
    co_await quarterSec;
  }
  if (newRecord) SaveLevelResult(counted, stars, newStars);
  menuButton->interactable = true;
  reloadButton->interactable = true;
  GameManager* gm = GameManager::Instance();
  if (gm->GameDataManager->HasLevelAfter(selectedSeason_, selectedLevel_)) nextButton->interactable = true;
  engine().trace.Emit("result", {{"outcome", "win"},
                                 {"score", counted},
                                 {"stars", stars},
                                 {"newRecord", newRecord},
                                 {"coins", newRecord ? newStars * kCoinsPerStar : 0}});
  resultFinished_ = true;
  if (gm->SessionManager->ShouldPopupRateQ()) SetActive(rateMePanel, true);
}

void LevelManager::SaveLevelResult(int newHighScore, int stars, int newStars) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  if (data.HasLevelAfter(selectedSeason_, selectedLevel_)) data.LevelAt(selectedSeason_, selectedLevel_ + 1).isLocked = false;
  Level& level = data.LevelAt(selectedSeason_, selectedLevel_);
  level.starCount = stars;
  level.score = newHighScore;
  data.liveData.coins += static_cast<float>(newStars * kCoinsPerStar);
  data.SaveFile();
  data.SavePrefs();
}

}  // namespace vornik
