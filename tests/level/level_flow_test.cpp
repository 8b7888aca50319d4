// A level from its entry through turns to a win or a loss, played headless.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/physics/rigidbody2d.h"
#include "level/vornik.h"
#include "support/level_fixture.h"
#include "world/structure.h"

namespace vornik {
namespace {

using testing::LevelPlan;
using testing::Piece;
using Strings = std::vector<std::string>;

class LevelFlowTest : public ::testing::Test, protected testing::LevelFixture {};

TEST_F(LevelFlowTest, EntryTimingsAndTheAutomaticCharge) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  engine->RunFrame(1.0 / 60);  // the level starts in its first frame
  long long start = FrameOf("state", "state", "\"Setup\"");
  EXPECT_EQ(start, engine->time.frameCount());
  EXPECT_EQ(Shots(), 3);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  EXPECT_EQ(States(), (Strings{"Setup", "CamFocus", "Awaiting", "Charged"}));
  // Setup → 2 s → CamFocus → 0.5 s → Awaiting; the first Awaiting frame charges.
  EXPECT_EQ(FrameOf("state", "state", "\"CamFocus\"") - start, 120);
  EXPECT_EQ(FrameOf("state", "state", "\"Awaiting\"") - start, 150);
  EXPECT_EQ(FrameOf("state", "state", "\"Charged\"") - start, 151);
  EXPECT_EQ(Shots(), 2) << "the automatic charge uses one marker";

  Down();  // a touch while charged fires at once and uses another marker
  engine->RunFrame(1.0 / 60);
  Up();
  EXPECT_EQ(level.gameState(), GameState::Aired);
  EXPECT_EQ(Shots(), 1);
  long long fired = FrameOf("fire");
  ASSERT_TRUE(RunUntil([&] { return FrameOf("spawn") >= 0; }, 120));
  // 0.5 s of game time, then the next physics step.
  EXPECT_EQ(FrameOf("spawn") - fired, 31);
  EXPECT_TRUE(level.existingSpit);
}

TEST_F(LevelFlowTest, ATouchOnTheFirstAwaitingFrameChargesAndFiresOnce) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::CamFocus; }));
  RunUntil([&] { return engine->time.frameCount() == FrameOf("state", "state", "\"CamFocus\"") + 29; });
  Down();  // polled in the frame that enters Awaiting
  engine->RunFrame(1.0 / 60);
  engine->RunFrame(1.0 / 60);
  Up();
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(level.gameState(), GameState::Aired);
  EXPECT_EQ(Shots(), 2) << "one marker, no automatic charge";
}

TEST_F(LevelFlowTest, AShotOutThroughTheRightBoundEndsTheTurnAtOnce) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 30, 100}};  // high above the ground, out of the way
  plan.pieces[0].isStatic = true;
  plan.firingSpeed = 2500;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  Down();
  engine->RunFrame(1.0 / 60);
  Up();
  ASSERT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 600));
  EXPECT_EQ(events[0]["event"], "scene");
  auto turns = EventsNamed("turn");
  EXPECT_EQ(turns[0]["reason"], "bound");
  Strings states = States();
  ASSERT_GE(states.size(), 5u);
  EXPECT_EQ(states[4], "Aired");
  EXPECT_EQ(states[5], "CamFocus") << "straight from Aired";
  RunUntil([&] { return level.gameState() == GameState::Awaiting; }, 60);
  EXPECT_FALSE(level.existingSpit) << "the projectile is destroyed";
}

TEST_F(LevelFlowTest, AHitStartsTheSettleCountdownAndALossFollows) {
  LevelPlan plan;
  plan.markers = 2;  // automatic charge + the shot: none left after the turn
  plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  Down();
  engine->RunFrame(1.0 / 60);
  Up();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 600));
  EXPECT_GE(FrameOf("contact", "piece", "\"Wall\""), 0);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::EndScreen; }, 60 * 30));
  EXPECT_EQ(EventsNamed("turn")[0]["reason"], "settled");
  auto results = EventsNamed("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["outcome"], "lose");
  EXPECT_TRUE(engine->world.Find("UI/Lose") != nullptr);
}

TEST_F(LevelFlowTest, FastForwardOfferedAfterTheHitOutlivesAPauseAndEndsWithTheTurn) {
  LevelPlan plan;
  plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  plan.stuffCounterInitial = 3;
  Build(plan);
  LevelManager& level = Enter();
  GameObject* wind = level.windButton.Get();
  ASSERT_NE(wind, nullptr);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  Down();
  engine->RunFrame(1.0 / 60);
  Up();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 600));
  const double hitAt = engine->time.time();
  ASSERT_TRUE(RunUntil([&] { return wind->activeSelf(); }, 120));
  EXPECT_NEAR(engine->time.time() - hitAt, 1.0, 0.05) << "offered 1 s of game time after the first contact";

  level.WindForward();
  EXPECT_FALSE(wind->activeSelf());
  EXPECT_TRUE(level.isWinding);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 3);

  level.PauseGame();
  EXPECT_EQ(level.gameState(), GameState::Paused);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 0);
  const double pausedAt = engine->time.time();
  for (int i = 0; i < 120; ++i) engine->RunFrame(1.0 / 60);
  EXPECT_DOUBLE_EQ(engine->time.time(), pausedAt) << "a pause holds game time and the settle countdown";
  EXPECT_EQ(level.gameState(), GameState::Paused);

  level.ResumeGame();
  EXPECT_EQ(level.gameState(), GameState::StuffHappening);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 1) << "resuming restores normal speed, not the fast-forward";
  EXPECT_TRUE(level.isWinding);
  EXPECT_FALSE(wind->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 60 * 10));
  EXPECT_FALSE(level.isWinding) << "the turn's end ends the fast-forward";
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 1);
}

TEST_F(LevelFlowTest, AWinOnTheLastEnemyWithNoMarkerLeftIsAWinAndIsStored) {
  LevelPlan plan;
  plan.markers = 2;
  plan.scoreMax = 1000;
  plan.pieces = {{"Enemy", "Enemies", 0, 1.0f, 1, 800, 1, false, 1.5f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  // Aim straight at the enemy: stop the sweep at the rest angle.
  FindWithTag("LevelManager");
  Down();
  engine->RunFrame(1.0 / 60);
  Up();
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 40));
  auto result = EventsNamed("result")[0];
  EXPECT_EQ(result["outcome"], "win") << result.dump();
  EXPECT_TRUE(level.shotsRemaining.empty());
  EXPECT_EQ(result["newRecord"], true);
  const Level& stored = GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[0];
  EXPECT_EQ(stored.score, result["score"].get<int>());
  EXPECT_FALSE(GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[1].isLocked);
  EXPECT_EQ(EventsNamed("save").size(), 1u);
}

}  // namespace
}  // namespace vornik
