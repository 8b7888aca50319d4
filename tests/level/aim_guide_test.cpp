// The aim guide: its dots lie on the path the spit then flies (at several angles, with
// damping and gravity scale), it ends before the first piece in the way, it shows only
// while a charged creature may fire and the player wants it, and it changes nothing
// in the world.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_data_manager.h"
#include "core/idea.h"
#include "core/launch.h"
#include "level/aim_guide.h"
#include "level/vornik.h"
#include "platform/headless/headless_runner.h"
#include "support/level_fixture.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

constexpr const char* kGuide = R"({"name": "Guide", "components": [{"type": "AimGuide", "vornik": {"ref": "Creature"},
    "dotTemplate": "TestDot", "maxDots": 40, "stepsPerDot": 2, "flightShare": 0.333}]})";

class AimGuideTest : public ::testing::Test, public testing::LevelFixture {
 protected:
  /// A level with the guide and one enemy far to the right (out of every tested path
  /// unless `pieces` puts something in the way).
  LevelManager& EnterWithGuide(std::vector<testing::Piece> pieces = {{"Enemy", "Enemies", 12, 0.5f, 50}},
                               const char* spit = testing::kTestSpit) {
    events.clear();
    testing::LevelPlan plan;
    plan.markers = 4;
    plan.pieces = std::move(pieces);
    plan.extraObjects = kGuide;
    BuildOrReplan(plan);
    content.AddTemplate("TestSpit", spit);
    content.AddTemplate("TestDot", R"({"components": [{"type": "SpriteRenderer"}]})");
    return Enter();
  }
  Vornik& Creature() { return *engine->world.Find("Creature")->GetComponent<Vornik>(); }
  AimGuide& Guide() { return *engine->world.Find("Guide")->GetComponent<AimGuide>(); }
  GameDataManager& Data() { return *GameManager::Instance()->GameDataManager; }
  /// Charges, sweeps up to `angle` and returns the dots shown in that frame.
  std::vector<Vec2> DotsAt(LevelManager& level, float angle) {
    EXPECT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged && Creature().angle >= angle; }));
    return Guide().shownDots();
  }
  /// Taps now and records where the spit is after each physics step of its flight
  /// (the first entry is where it appears), until it has flown `steps` steps.
  std::vector<Vec2> FireAndRecord(LevelManager& level, size_t steps) {
    Down();
    Frames(1);
    Up();
    std::vector<Vec2> path;
    RunUntil([&] {
      if (GameObject* spit = level.existingSpit.Get()) {
        Vec2 at = spit->transform().position().xy();
        if (path.empty() || !(path.back() == at)) path.push_back(at);
      }
      return path.size() > steps;
    }, 600);
    return path;
  }
};

TEST_F(AimGuideTest, EveryDotLiesOnThePathTheSpitThenFlies) {
  struct Case {
    float angle;
    const char* spit;
  };
  const std::string damped = R"({"tag": "spit", "components": [
    {"type": "Rigidbody2D", "mass": 0.6, "gravityScale": 1.4, "linearDamping": 0.8, "collisionDetection": "Continuous"},
    {"type": "CircleCollider2D", "radius": 0.25},
    {"type": "Spit", "trailTemplate": "TestTrail", "maxTrailCount": 5, "trailInterval": 0.1}]})";
  for (const Case& c : {Case{5, testing::kTestSpit}, Case{25, testing::kTestSpit}, Case{45, testing::kTestSpit},
                        Case{58, testing::kTestSpit}, Case{20, damped.c_str()}, Case{50, damped.c_str()}}) {
    SCOPED_TRACE("angle " + std::to_string(c.angle) + (c.spit == testing::kTestSpit ? "" : ", damped spit"));
    LevelManager& level = EnterWithGuide({{"Enemy", "Enemies", 12, 0.5f, 50}}, c.spit);
    const std::vector<Vec2> dots = DotsAt(level, c.angle);
    ASSERT_GE(dots.size(), 3u);
    const std::vector<Vec2> path = FireAndRecord(level, Guide().StepsToDot(dots.size() - 1));
    ASSERT_GT(path.size(), static_cast<size_t>(Guide().StepsToDot(dots.size() - 1)));
    for (size_t i = 0; i < dots.size(); ++i)
      EXPECT_LE(Vec2::Distance(dots[i], path[Guide().StepsToDot(i)]), 0.05f) << "dot " << i;
  }
}

TEST_F(AimGuideTest, TheGuideShowsAThirdOfTheFlightOrEndsBeforeTheFirstPieceInTheWay) {
  // Open ground: the shot comes down on the ground (y = 0) short of the enemy; the
  // guide covers about a third of the flight's steps.
  LevelManager& open = EnterWithGuide();
  const std::vector<Vec2> free = DotsAt(open, 10);
  ASSERT_GE(free.size(), 3u);
  const std::vector<Vec2> flown = FireAndRecord(open, 200);
  size_t landing = 0;
  while (landing < flown.size() && flown[landing].y > 0.25f + 0.02f) ++landing;  // the spit's radius over the ground
  ASSERT_LT(landing, flown.size());
  const float shown = static_cast<float>(Guide().StepsToDot(free.size() - 1));
  EXPECT_NEAR(shown / landing, 1.0f / 3, 0.05f);

  // A wall nearer than that third: the dots stop short of it, and run up to it.
  constexpr float kWallLeft = -3.5f, kRadius = 0.25f, kDotSpacing = 2 * 18 * 0.02f;
  LevelManager& blocked = EnterWithGuide({{"Enemy", "Enemies", 12, 0.5f, 50}, {"Wall", "Stone", -1, 2.5f, 500, 500, 5, true, 5}});
  const std::vector<Vec2> cut = DotsAt(blocked, 10);
  ASSERT_FALSE(cut.empty());
  EXPECT_LT(cut.size(), free.size());
  for (Vec2 d : cut) EXPECT_LT(d.x, kWallLeft - kRadius) << "a dot touching or past the wall";
  EXPECT_GT(cut.back().x, kWallLeft - kRadius - 2 * kDotSpacing) << "the guide ends well before the wall";
}

TEST_F(AimGuideTest, ShownOnlyWhileChargedWithTheShotFreeAndThePlayerWantingIt) {
  LevelManager& level = EnterWithGuide();
  EXPECT_FALSE(DotsAt(level, 10).empty());
  EXPECT_TRUE(Guide().Wanted());

  Data().aimGuide = 0;  // the settings switch off
  Frames(1);
  EXPECT_TRUE(Guide().shownDots().empty());
  Data().aimGuide = 1;
  Creature().cantSpit = true;  // a tutorial's aim lesson
  Frames(1);
  EXPECT_TRUE(Guide().shownDots().empty());
  Creature().cantSpit = false;
  Frames(1);
  EXPECT_FALSE(Guide().shownDots().empty());

  Down();
  Frames(1);
  Up();
  EXPECT_EQ(level.gameState(), GameState::Aired);
  EXPECT_TRUE(Guide().shownDots().empty()) << "gone the moment the shot is fired";
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::CamFocus; }));
  EXPECT_TRUE(Guide().shownDots().empty());
}

TEST_F(AimGuideTest, TheGuideChangesNothingInTheWorld) {
  auto play = [this](int guide) {
    LevelManager& level = EnterWithGuide({{"Enemy", "Enemies", 4, 0.5f, 50}, {"Crate", "Wood", 5.5f, 0.5f, 30}});
    Data().aimGuide = guide;
    for (int shot = 0; shot < 2; ++shot) TapWhenCharged(level), Frames(30 + 17 * shot);
    Frames(400);
    std::vector<std::string> lines;
    for (auto& e : events) lines.push_back(e.dump());
    return lines;
  };
  const auto without = play(0);
  EXPECT_EQ(play(1), without);
}

// The same on the shipped content: the creature, its guide's settings and the real
// projectile of a first-season level, tapped at several points of the sweep.
TEST(ShippedAimGuide, EveryDotLiesOnTheFlownPathInAShippedLevel) {
  for (int wait : {5, 40, 75, 110}) {
    SCOPED_TRACE("tap " + std::to_string(wait) + " frames after the charge");
    testing::TempDir data;
    Engine engine;
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = data.str();
    LaunchPoint start;
    start.level = std::make_pair(1, 1);
    LaunchGame(engine, VORNIK_SOURCE_CONTENT, start);
    SetIdeasSeenThisRun(AllIdeasBits());  // no idea card holds the turn back
    HeadlessRunner runner(engine);
    LevelManager& level = *engine.world.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    AimGuide* guide = nullptr;
    for (const auto& o : engine.world.objects())
      if (auto* g = o->GetComponent<AimGuide>()) guide = g;
    ASSERT_TRUE(guide);
    for (int i = 0; i < 600 && level.gameState() != GameState::Charged; ++i) runner.Step();
    ASSERT_EQ(level.gameState(), GameState::Charged);
    for (int i = 0; i < wait; ++i) runner.Step();
    const std::vector<Vec2> dots = guide->shownDots();
    ASSERT_GE(dots.size(), 4u);
    engine.input.PointerDown(0, {960, 540});
    runner.Step();
    engine.input.PointerUp(0);
    std::vector<Vec2> path;
    const size_t needed = guide->StepsToDot(dots.size() - 1) + 1;
    for (int i = 0; i < 600 && path.size() < needed; ++i) {
      runner.Step();
      if (GameObject* spit = level.existingSpit.Get()) {
        const Vec2 at = spit->transform().position().xy();
        if (path.empty() || !(path.back() == at)) path.push_back(at);
      }
    }
    ASSERT_GE(path.size(), needed);
    for (size_t i = 0; i < dots.size(); ++i)
      EXPECT_LE(Vec2::Distance(dots[i], path[guide->StepsToDot(i)]), 0.05f) << "dot " << i;
  }
}

}  // namespace
}  // namespace vornik
