#include "level/level_manager.h"

#include "camera/cam_controller.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "core/locale/locale_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "level/black_clouds.h"
#include "level/idea_card.h"
#include "level/shot_remaining.h"
#include "level/spit.h"
#include "services/ads/ad_manager.h"
#include "world/structure.h"
#include "world/sfx_manager.h"
#include "world/tnt.h"

namespace vornik {

VORNIK_COMPONENT(LevelManager, VORNIK_FIELD(rateMePanel), VORNIK_FIELD(winPanel), VORNIK_FIELD(winAnimator).Required(),
                 VORNIK_FIELD(blackClouds).Required(), VORNIK_FIELD(resultText).Required(), VORNIK_FIELD(panelHighScoreText).Required(),
                 VORNIK_FIELD(panelScoreText).Required(), VORNIK_FIELD(highScoreText).Required(), VORNIK_FIELD(scoreText).Required(),
                 VORNIK_FIELD(earnedCoinText).Required(), VORNIK_FIELD(coinImg), VORNIK_FIELD(menuButton).Required(),
                 VORNIK_FIELD(reloadButton).Required(), VORNIK_FIELD(nextButton).Required(), VORNIK_FIELD(playOnPanel),
                 VORNIK_FIELD(losePanel), VORNIK_FIELD(pauseMenuPanel), VORNIK_FIELD(windButton), VORNIK_FIELD(clearedBanner),
                 VORNIK_FIELD(gameCam).Required(), VORNIK_FIELD(windingSpeed).Range(0, 100), VORNIK_FIELD(stuffCounterInitial).Range(0, 60),
                 VORNIK_FIELD(clearSpeed).Range(0, 1000), VORNIK_FIELD(togglePointLeft).Required(), VORNIK_FIELD(togglePointRight).Required(),
                 VORNIK_FIELD(shotsRemScoreParticle), VORNIK_FIELD(clearedEffect), VORNIK_FIELD(trails), VORNIK_FIELD(shotsRemaining),
                 VORNIK_FIELD(enemies), VORNIK_FIELD(sfxManager), VORNIK_FIELD(levelName),
                 VORNIK_FIELD(idea), VORNIK_FIELD(ideaCard), VORNIK_FIELD(bonusShotMarker),
                 VORNIK_NEEDS(GameManager));

void LevelManager::SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

SFXManager* LevelManager::SoundsOn() const {
  return GameManager::Instance()->GameDataManager->SoundsOn() ? sfxManager.Get() : nullptr;
}

void LevelManager::SetGameState(GameState state) {
  if (state == gameState_ && traced_) return;  // only changes are traced
  gameState_ = state;
  traced_ = true;
  engine().trace.Emit("state", {{"state", EnumName(state)}});
}

void LevelManager::Start() {
  GameManager* gm = GameManager::Instance();
  // 1. Advertisement pacing: every level start counts, restarts included.
  if (gm->AdManager) gm->AdManager->CountLevelStart();
  // The rewarded cards load from the first level start on, ready for the first loss.
  if (gm->AdManager) gm->AdManager->StartRewardedLoading();
  for (const auto& marker : shotsRemaining)
    if (marker) markerSlots_.push_back(marker->transform().position());
  gameCam->touchDisabled = true;
  gm->SelectLevelPlayedIn(engine().scenes.activeBuildIndex());
  selectedSeason_ = gm->selectedSeason;
  selectedLevel_ = gm->selectedLevel;
  highScore = gm->GameDataManager->LevelAt(selectedSeason_, selectedLevel_).score;
  const LanguageTemplate& texts = LoadedTexts();
  scoreText->text = texts.SCORE_TEXT + std::to_string(score);
  highScoreText->text = texts.HIGHSCORE_TEXT + std::to_string(highScore);
  trailClearInterval = WaitForSeconds(clearSpeed);
  stuffCounter_ = stuffCounterInitial;
  hadEnemies_ = !enemies.empty();
  engine().AddIdleProbe(*this, [this] { return IsIdle(); });
  TraceShots();
  blackClouds->ShowTitle(LevelNumberText(), LevelTitle());
  SetGameState(GameState::Setup);
  StartSequence(EntryScreen());
}

Sequence LevelManager::EntryScreen() {
  // The curtain shows the level's name and opens within the entry (its clip), so the
  // creature never starts aiming under it.
  blackClouds->CloudsIn();
  co_await twoSec;
  IntroduceIdea();
  ReturnToPlayer();
  // The card's tap must not pan the camera either.
  while (IdeaCardUp()) co_await WaitForFrame{};
  gameCam->touchDisabled = false;
}

void LevelManager::IntroduceIdea() {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  if (idea == Idea::None || !ideaCard || data.IdeaSeen(idea)) return;
  data.MarkIdeaSeen(idea);
  ideaCard->Show(idea);
}

bool LevelManager::IdeaCardUp() const { return ideaCard && ideaCard->IsUp(); }

bool LevelManager::CloseIdeaCard() {
  if (!IdeaCardUp()) return false;
  ideaCard->Close();
  return true;
}

std::string LevelManager::LevelTitle() const { return levelName ? LoadedTexts().Text(levelName.key) : std::string(); }

std::string LevelManager::LevelNumberText() const {
  if (selectedSeason_ < 1) return {};
  return LoadedTexts().CURTAIN_LEVEL_TEXT + std::to_string(selectedSeason_) + "-" +
         std::to_string(selectedLevel_ + 1);
}

void LevelManager::ReturnToPlayer() {
  SetActive(windButton, false);
  time().SetTimeScale(1);
  isWinding = false;
  StartSequence(ReturnCam());
}

Sequence LevelManager::ReturnCam() {
  shotFired_ = false;
  if (existingSpit) Destroy(existingSpit.Get());
  ClearTrail();
  if (gameState_ != GameState::EndScreen) SetGameState(GameState::CamFocus);
  gameCam->Focus(togglePointLeft.Get());
  co_await halfSec;
  Evaluate();
  // The turn waits for the idea card's tap (and for the end of a pause begun under
  // it). Waiting here, after the frame's updates, puts the first Awaiting frame after
  // the tap's release: the creature never sees it.
  turnWaitsForCard_ = IdeaCardUp();
  while (turnWaitsForCard_) {
    co_await WaitForFrame{};
    turnWaitsForCard_ = IdeaCardUp() || gameState_ == GameState::Paused;
  }
  if (gameState_ != GameState::EndScreen) SetGameState(GameState::Awaiting);
}

void LevelManager::Evaluate() {
  // An enemy destroyed with its parent never removes itself from the list; it counts
  // as gone, or the level could never be won.
  std::erase_if(enemies, [](const Ref<Structure>& e) { return !e; });
  if (shotsRemaining.empty() && !enemies.empty()) {
    SetGameState(GameState::EndScreen);
    if (!OfferPlayOn()) LaunchLosePanel();
  } else if (enemies.empty()) {
    SetGameState(GameState::EndScreen);
    StartSequence(PreLaunchScoreRemainings());
  }
}

void LevelManager::ShotFired() { shotFired_ = true; }

bool LevelManager::ShotUnderWay() const {
  if (!shotFired_) return false;
  if (!existingSpit) return true;  // made 0.5 s after the fire; none after it is destroyed
  const Spit* spit = existingSpit->GetComponent<Spit>();
  return spit && spit->IsUnderWay();
}

void LevelManager::ShowCleared() {
  clearedShown_ = true;
  SetActive(clearedBanner, true);
  if (clearedEffect && gameCam->cameraMain) {
    const Camera& view = *gameCam->cameraMain;
    const Vec3 at = view.transform().position();
    Destroy(Instantiate(clearedEffect, Vec3{at.x, at.y + 0.3f * view.orthographicSize, 0}), 3);
  }
  engine().trace.Emit("cleared");
}

void LevelManager::Update() {
  if (hadEnemies_ && !clearedShown_) {
    std::erase_if(enemies, [](const Ref<Structure>& e) { return !e; });
    if (enemies.empty()) ShowCleared();
  }
  if (gameState_ != GameState::StuffHappening) return;
  // A piece may strike the first contact before the projectile has even been made (one
  // still settling, a box that burns): the turn then lasts until the shot is done too,
  // so that no shot ends in the air.
  if (ShotUnderWay()) stuffCounter_ = stuffCounterInitial;
  if (stuffCounter_ > 0) {
    stuffCounter_ -= time().deltaTime();
  } else {
    stuffCounter_ = stuffCounterInitial;
    engine().trace.Emit("turn", {{"reason", "settled"}});
    ReturnToPlayer();
  }
}

void LevelManager::ClearTrail() { StartSequence(ClearTrailCO()); }

Sequence LevelManager::ClearTrailCO() {
  for (size_t i = 0; i < trails.size(); ++i) {  // the count is read anew on each pass
    co_await trailClearInterval;
    // A later turn's run may have emptied the list meanwhile.
    if (i < trails.size() && trails[i]) Destroy(trails[i].Get());
  }
  trails.clear();
}

void LevelManager::FirstContact() { StartSequence(EnableWinding()); }

void LevelManager::FirstHit() {
  SetGameState(GameState::StuffHappening);
  FirstContact();
}

void LevelManager::KeepTurnBusy() {
  if (gameState_ == GameState::Aired) SetGameState(GameState::StuffHappening);
  stuffCounter_ = stuffCounterInitial;
}

void LevelManager::EnemyGone(const Structure& enemy) {
  std::erase_if(enemies, [&enemy](const Ref<Structure>& e) { return e.Get() == &enemy || !e; });
}

CamController* LevelManager::LevelCamera() const { return gameCam.Get(); }

Sequence LevelManager::EnableWinding() {
  co_await oneSec;
  SetActive(windButton, true);
}

void LevelManager::WindForward() {
  SetActive(windButton, false);
  isWinding = true;
  time().SetTimeScale(windingSpeed);
}

void LevelManager::PauseGame() {
  SetActive(pauseMenuPanel, true);
  // A second pause must not make "Paused" the state to return to: resuming would then
  // leave the game paused for good.
  if (gameState_ != GameState::Paused) previousState_ = gameState_;
  SetGameState(GameState::Paused);
  time().SetTimeScale(0);
}

void LevelManager::ResumeGame() {
  SetGameState(previousState_);
  time().SetTimeScale(1);
}

bool LevelManager::IsIdle() const {
  // Nothing more happens without input once the level waits for a touch with nothing
  // in flight and nothing moving (nor a box shaking or burning), or once its result
  // sequence is over.
  // A play-on card waits for the player's tap.
  if (gameState_ == GameState::EndScreen)
    return resultFinished_ || watchingCard_ || (losePanel && losePanel->activeInHierarchy());
  // An idea card waits for its tap as the creature waits for a touch.
  if (gameState_ != GameState::Awaiting && gameState_ != GameState::Charged && !turnWaitsForCard_) return false;
  if (existingSpit) return false;
  for (const auto& o : engine().world.objects()) {
    if (auto* s = o->GetComponent<Structure>(); s && s->IsMoving()) return false;
    if (auto* t = o->GetComponent<Tnt>(); t && t->IsBusy()) return false;
  }
  return true;
}

}  // namespace vornik
