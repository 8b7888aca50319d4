// The shots-left figure: it tells how many shots a player really gets from the markers
// (a shot after the automatic charge takes two, the last marker alone still gives one),
// stays put through the charge and a pause, and the heads-up display shows it.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "level/shots_left_text.h"
#include "support/level_fixture.h"

namespace vornik {
namespace {

class ShotsLeftTest : public ::testing::Test, protected testing::LevelFixture {
 protected:
  /// A level that cannot be won (an enemy fixed high above every shot, which rolls out
  /// through the right bound) with `markers` markers and the display's figure.
  LevelManager& EnterWith(int markers) {
    testing::LevelPlan plan;
    plan.markers = markers;
    plan.pieces = {{"Enemy", "Enemies", 10, 30, 50, 500, 1, true}};
    plan.extraObjects = R"({"name": "ShotsLeft", "components": [{"type": "ShotsLeftText", "figure": {"ref": "ShotsLeft/Figure"}}],
        "children": [{"name": "Figure", "components": [{"type": "Text"}]}]})";
    BuildOrReplan(plan);
    return Enter();
  }
  const std::string& Shown() { return engine->world.Find("ShotsLeft")->GetComponent<ShotsLeftText>()->figure->text; }
  size_t Fired() const { return EventsNamed("fire").size(); }
};

TEST_F(ShotsLeftTest, TheFigureAtTheStartIsTheNumberOfShotsThePlayerThenFires) {
  for (int markers : {1, 2, 5, 6}) {
    SCOPED_TRACE(std::to_string(markers) + " markers");
    events.clear();
    LevelManager& level = EnterWith(markers);
    ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Awaiting; }));
    const int promised = level.ShotsLeft();
    EXPECT_EQ(promised, (markers + 1) / 2);
    // Shot after shot until the level is lost: the figure counts down by one a shot.
    for (int expected = promised; EventsNamed("result").empty() && expected >= 0; --expected) {
      ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged || !EventsNamed("result").empty(); }));
      if (!EventsNamed("result").empty()) break;
      EXPECT_EQ(level.ShotsLeft(), expected) << "after the automatic charge";
      Frames(1);
      EXPECT_EQ(Shown(), std::to_string(expected)) << "the display";
      TapWhenCharged(level);
      EXPECT_EQ(level.ShotsLeft(), expected - 1) << "once fired";
      ASSERT_TRUE(RunUntil([&] { return level.gameState() != GameState::Aired && level.gameState() != GameState::StuffHappening; }));
    }
    EXPECT_EQ(Fired(), static_cast<size_t>(promised));
    EXPECT_EQ(EventsNamed("result").back()["outcome"], "lose");
    EXPECT_EQ(Shown(), "0");
  }
}

TEST_F(ShotsLeftTest, APauseWhileChargedAndATouchHeldThroughTheReturnKeepTheCountTrue) {
  LevelManager& level = EnterWith(6);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  EXPECT_EQ(level.ShotsLeft(), 3);
  level.PauseGame();
  EXPECT_EQ(level.ShotsLeft(), 3) << "the marker in hand still counts while paused";
  level.ResumeGame();
  TapWhenCharged(level);
  EXPECT_EQ(level.ShotsLeft(), 2);
  // A touch held through the return: the creature charges by itself on the turn's
  // first frame (one marker) and the held touch fires on the next, taking none more;
  // the figure, which promised two shots, still promises two.
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::CamFocus; }));
  Down();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Aired; }));
  Up();
  EXPECT_EQ(Fired(), 2u);
  EXPECT_EQ(level.shotsRemaining.size(), 3u);
  EXPECT_EQ(level.ShotsLeft(), 2);
}

}  // namespace
}  // namespace vornik
