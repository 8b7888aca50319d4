// A level from its entry through turns to a win or a loss, played headless.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody2d.h"
#include "level/shot_remaining.h"
#include "level/spit.h"
#include "level/vornik.h"
#include "math/trigonometry.h"
#include "platform/headless/headless_runner.h"
#include "support/level_fixture.h"
#include "world/structure.h"

namespace vornik {
namespace {

using testing::LevelPlan;
using testing::Piece;
using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so what one test puts in the fixture does
// not carry over to the next. The level helpers come in by protected inheritance: the test bodies,
// which are subclasses, call them directly.
class LevelFlowTest : public ::testing::Test, protected testing::LevelFixture {};

// Pins the entry to exact frame numbers. At 1/60 s a frame, 2 s is 120 frames and 0.5 s is 30
// more, so a change to the order of updates within a frame shows up here even if the delays
// themselves stay the same.
TEST_F(LevelFlowTest, EntryTimingsAndTheAutomaticCharge) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  engine->RunFrame(1.0 / 60);  // the level starts in its first frame
  // The value to match is given in its JSON form, so a string carries its own quotes.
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
  // Firing and the making of the projectile are two separate events: "fire" is traced with the
  // touch, "spawn" about half a second later.
  long long fired = FrameOf("fire");
  ASSERT_TRUE(RunUntil([&] { return FrameOf("spawn") >= 0; }, 120));
  // 0.5 s of game time, then the next physics step.
  EXPECT_EQ(FrameOf("spawn") - fired, 31);
  EXPECT_TRUE(level.existingSpit);
}

TEST_F(LevelFlowTest, ARunUntilIdleEndsAfterTheAutomaticChargeNotBeforeIt) {
  // The creature charges by itself on the first frame of the player's turn: a run
  // that stops when nothing more happens without input stops after that charge.
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  HeadlessRunner runner(*engine);
  HeadlessLimits limits;
  // The run is meant to end by idleness; the 30 s are only a ceiling. The charge comes 151 frames
  // after the start, about 2.5 s in, so the ceiling leaves ample room.
  limits.untilIdle = true;
  limits.seconds = 30;
  ASSERT_EQ(runner.Run(limits), 0);
  EXPECT_EQ(level.gameState(), GameState::Charged);
  EXPECT_EQ(States().back(), "Charged");
  EXPECT_EQ(Shots(), 2) << "the charge used its marker";
}

// The touch takes the place of the automatic charge here. Of 3 markers one is used, whereas a
// touch that comes after the automatic charge, as in the entry test, brings the count down to 1.
TEST_F(LevelFlowTest, ATouchOnTheFirstAwaitingFrameChargesAndFiresOnce) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::CamFocus; }));
  // Awaiting begins 30 frames after CamFocus. Stopping at 29 makes the next frame the one that
  // enters Awaiting, so the touch below is new in just that frame; one frame earlier or later
  // would test another case.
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
  // A static body does not fall, so the enemy stays at its height and the shot reaches the bound
  // without a contact. A contact would take the turn through StuffHappening instead.
  plan.pieces[0].isStatic = true;
  plan.firingSpeed = 2500;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 600));
  EXPECT_EQ(events[0]["event"], "scene");
  auto turns = EventsNamed("turn");
  // The reason tells the two ends of a turn apart: "bound" for a shot that leaves before anything
  // was struck, "settled" for a countdown that ran out after a first contact.
  EXPECT_EQ(turns[0]["reason"], "bound");
  Strings states = States();
  ASSERT_GE(states.size(), 5u);
  EXPECT_EQ(states[4], "Aired");
  EXPECT_EQ(states[5], "CamFocus") << "straight from Aired";
  RunUntil([&] { return level.gameState() == GameState::Awaiting; }, 60);
  EXPECT_FALSE(level.existingSpit) << "the projectile is destroyed";
}

// With the enemy still standing and no marker left, the end of the turn must lead to the end
// screen and not to another Awaiting.
TEST_F(LevelFlowTest, AHitStartsTheSettleCountdownAndALossFollows) {
  LevelPlan plan;
  plan.markers = 2;  // automatic charge + the shot: none left after the turn
  plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 600));
  EXPECT_GE(FrameOf("contact", "piece", "\"Wall\""), 0);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::EndScreen; }, 60 * 30));
  EXPECT_EQ(EventsNamed("turn")[0]["reason"], "settled");
  auto results = EventsNamed("result");
  // One result per level: a second one would mean that the end of the level was handled twice.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["outcome"], "lose");
  EXPECT_TRUE(engine->world.Find("UI/Lose") != nullptr);
}

// A piece may strike the turn's first contact before the projectile has been made (a
// stone still settling, a falling piece): the turn then waits for the shot, and never
// ends while the projectile is still in the air. Here a plank dropped from high up
// lands just after the tap, well before the projectile appears 0.5 s later.
TEST_F(LevelFlowTest, ATurnStruckBeforeTheProjectileExistsEndsOnlyOnceTheShotIsDone) {
  LevelPlan plan;
  plan.pieces = {{"Faller", "Wood", -3, 33.5f, 1e9f}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  // The short countdown is what makes the case bite. The projectile appears 31 frames after the
  // tap and the contact comes before that, so 30 frames of countdown run out before the shot
  // exists or soon after, while it is still flying.
  plan.stuffCounterInitial = 0.5f;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_EQ(level.gameState(), GameState::Aired);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 60));
  // FrameOf gives -1 for an event that has not been traced. This guards the setup: if the plank
  // landed too late, the checks below could pass without touching the case.
  ASSERT_EQ(FrameOf("spawn"), -1) << "the contact came after the projectile was made: the case is not met";
  EXPECT_GE(FrameOf("contact", "piece", "\"Faller\""), 0);

  // Until the turn ends, the projectile once made is in the level and at rest whenever
  // the countdown may run out.
  bool movingWhenTurnEnded = true;
  // The condition also samples: it notes the projectile's speed before it looks for the end of the
  // turn, so the last sample belongs to the frame in which the turn ended. If the projectile is
  // already destroyed by then, the previous sample stands.
  ASSERT_TRUE(RunUntil([&] {
    if (level.existingSpit) {
      const Vec2 v = level.existingSpit->GetComponent<Rigidbody2D>()->velocity();
      movingWhenTurnEnded = v.Magnitude() > Spit::kRestSpeed;
    }
    return FrameOf("turn") >= 0;
  }, 60 * 30));
  EXPECT_GE(FrameOf("spawn"), 0);
  EXPECT_LT(FrameOf("spawn"), FrameOf("turn"));
  EXPECT_EQ(EventsNamed("turn")[0]["reason"], "settled");
  EXPECT_FALSE(movingWhenTurnEnded) << "the turn ended with the shot still in the air";
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }, 120));
  // The count from 3: the automatic charge, the tap and the next turn's automatic charge take one
  // marker each, which leaves 0.
  EXPECT_EQ(Shots(), 0) << "the next turn charges once: no marker taken for a swallowed shot";
}

// A projectile that leaves the level through a side bound after the first contact is
// done with: the turn no longer waits for it, though it flies on out there.
TEST_F(LevelFlowTest, AShotThatLeavesTheLevelAfterTheFirstContactNoLongerHoldsTheTurn) {
  LevelPlan plan;
  plan.pieces = {{"Faller", "Wood", -3, 33.5f, 1e9f}, {"Enemy", "Enemies", 10, 30, 1e9f}};
  plan.pieces[1].isStatic = true;  // high above the ground, out of the way
  plan.firingSpeed = 2500;
  plan.stuffCounterInitial = 0.5f;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 60));
  ASSERT_EQ(FrameOf("spawn"), -1);
  ASSERT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 60 * 10)) << "the turn waits for a shot that has left";
  // The reason is "settled" although the shot left through a bound: the plank's contact had
  // already moved the turn on to StuffHappening, and from there the countdown ends it.
  EXPECT_EQ(EventsNamed("turn")[0]["reason"], "settled");
  EXPECT_LT(FrameOf("turn") - FrameOf("spawn"), 3 * 60);
}

TEST_F(LevelFlowTest, FastForwardOfferedAfterTheHitOutlivesAPauseAndEndsWithTheTurn) {
  LevelPlan plan;
  plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  // The countdown has to outlast the 1 s before the offer, or the turn would end before the button
  // is shown.
  plan.stuffCounterInitial = 3;
  Build(plan);
  LevelManager& level = Enter();
  GameObject* wind = level.windButton.Get();
  ASSERT_NE(wind, nullptr);
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 600));
  // Measured in game time, which follows the time scale, not in frames.
  const double hitAt = engine->time.time();
  ASSERT_TRUE(RunUntil([&] { return wind->activeSelf(); }, 120));
  EXPECT_NEAR(engine->time.time() - hitAt, 1.0, 0.05) << "offered 1 s of game time after the first contact";

  level.WindForward();
  EXPECT_FALSE(wind->activeSelf());
  EXPECT_TRUE(level.isWinding);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 3);

  level.PauseGame();
  level.PauseGame();  // pressed twice: resuming must still return to the turn
  EXPECT_EQ(level.gameState(), GameState::Paused);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 0);
  const double pausedAt = engine->time.time();
  // Frames go on at time scale 0 but add no game time, hence the exact comparison below: 120
  // frames would otherwise add 2 s.
  for (int i = 0; i < 120; ++i) engine->RunFrame(1.0 / 60);
  EXPECT_DOUBLE_EQ(engine->time.time(), pausedAt) << "a pause holds game time and the settle countdown";
  EXPECT_EQ(level.gameState(), GameState::Paused);

  level.ResumeGame();
  EXPECT_EQ(level.gameState(), GameState::StuffHappening);
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 1) << "resuming restores normal speed, not the fast-forward";
  // The flag outlives the pause while the speed does not, so isWinding on its own does not tell
  // the current time scale. The button stays hidden too, since the offer was already taken.
  EXPECT_TRUE(level.isWinding);
  EXPECT_FALSE(wind->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 60 * 10));
  EXPECT_FALSE(level.isWinding) << "the turn's end ends the fast-forward";
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 1);
}

TEST_F(LevelFlowTest, AWinOnTheLastEnemyWithNoMarkerLeftIsAWinAndIsStored) {
  LevelPlan plan;
  // The automatic charge takes the first marker and the shot the second, so the list is empty when
  // the enemy falls. The win has to be decided ahead of the loss that an empty list would bring.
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
  // The win must reach the stored record as well as the trace: same score, the next level
  // unlocked, and a single save for all of it.
  const Level& stored = GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[0];
  EXPECT_EQ(stored.score, result["score"].get<int>());
  EXPECT_FALSE(GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[1].isLocked);
  EXPECT_EQ(EventsNamed("save").size(), 1u);
}

// The sweep reverses on the angle of the start of the frame, at the limits included.
struct SweepCase {
  const char* what;
  bool upwards;
  bool atMax;      // the limit set at the head's angle is maxZ (else minZ)
  float beyond;    // how far past the angle the limit lies: 0 = exactly at it
  bool upwardsAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.what; }

class SweepLimitTest : public ::testing::TestWithParam<SweepCase>, protected testing::LevelFixture {};

// Sets the pose, the limits and the direction by hand, then runs a single frame, so that one
// decision of the sweep is seen on its own.
TEST_P(SweepLimitTest, ReversesAtOrBeyondALimit) {
  const SweepCase& c = GetParam();
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  Vornik& head = *engine->world.Find("Creature")->GetComponent<Vornik>();
  head.transform().SetRotation(25);
  // Worked out before the frame from the same two points, since the frame itself turns the head
  // and moves the mouth.
  const float angle = ombrix::Trigonometry::GetAngle(engine->world.Find("Creature/Mouth")->transform().position().xy(),
                                                     head.pivot->position().xy());
  // The limit not under test goes to 80 or -80, out of the way. With beyond = 0.001 the head going
  // up starts just below maxZ, still turns by 0.5 degrees and so passes the limit: the check comes
  // before the turn, and the reversal waits for the next frame.
  head.maxZ = c.atMax ? angle + c.beyond : 80;
  head.minZ = c.atMax ? -80 : angle - c.beyond;
  head.upwards = c.upwards;
  engine->RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(head.angle, angle);
  EXPECT_EQ(head.upwards, c.upwardsAfter);
  // A reversal takes effect in the same frame: at 30 degrees a second a frame turns 0.5, so from
  // 25 the head ends at 24.5 when it turns down and at 25.5 when it goes on up.
  EXPECT_NEAR(head.transform().rotation(), 25 + (c.upwardsAfter ? 0.5f : -0.5f), 1e-4) << "30 degrees a second";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepLimitTest,
    ::testing::Values(SweepCase{"ExactlyAtMaxGoingUpTurnsDown", true, true, 0, false},
                      SweepCase{"JustBelowMaxGoesOnUp", true, true, 1e-3f, true},
                      SweepCase{"ExactlyAtMinGoingDownTurnsUp", false, false, 0, true},
                      SweepCase{"JustAboveMinGoesOnDown", false, false, 1e-3f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelFlowTest, ATouchHeldThroughTheCameraReturnChargesThenFiresOnTheNextFrame) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::CamFocus; }));
  // The finger is never lifted in this test, so the shot comes from the held touch and not from a
  // release.
  Down();
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(Shots(), 3) << "touches do nothing during the camera's return";
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Aired; }, 60));
  long long awaiting = FrameOf("state", "state", "\"Awaiting\"");
  EXPECT_EQ(FrameOf("state", "state", "\"Charged\"") - awaiting, 1) << "the automatic charge";
  EXPECT_EQ(FrameOf("state", "state", "\"Aired\"") - awaiting, 2);
  EXPECT_EQ(Shots(), 2) << "only the automatic charge used a marker";
}

TEST_F(LevelFlowTest, WithSpittingBlockedAHeldTouchSweepsTwiceAsFastAndItsReleaseFires) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  Vornik& head = *engine->world.Find("Creature")->GetComponent<Vornik>();
  // Must be set before the turn begins, as the first touch in Charged would otherwise fire.
  head.cantSpit = true;
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  Down();
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(level.gameState(), GameState::Charged) << "the touch charges but does not fire";
  // Taken after the frame of the touch itself, so that the difference covers one full frame of
  // plain holding.
  const float before = head.transform().rotation();
  engine->RunFrame(1.0 / 60);
  EXPECT_NEAR(head.transform().rotation() - before, 1.0f, 1e-4) << "two turns of 0.5 degrees in one frame";
  Up();
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(level.gameState(), GameState::Aired);
  // From 3 markers the automatic charge leaves 2 and the touch 1; the release fires without taking
  // another.
  EXPECT_EQ(Shots(), 1) << "the automatic charge and the touch";
}

TEST_F(LevelFlowTest, TrailMarksAreBoundedAndClearedOneByOneFromTheOldest) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 30, 100}};  // out of the way: the shot leaves by the right bound
  plan.pieces[0].isStatic = true;
  // The flight must last long enough to fill the list: with a mark every 0.1 s, five of them need
  // at least 0.5 s in the air.
  plan.firingSpeed = 1100;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return FrameOf("spawn") >= 0; }, 120));
  const long long spawned = FrameOf("spawn");
  long long firstMark = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (firstMark < 0 && !level.trails.empty()) firstMark = engine->time.frameCount();
    return FrameOf("turn") >= 0;
  }, 600));
  EXPECT_EQ(firstMark - spawned, 6) << "one interval (0.1 s) after the projectile starts";
  ASSERT_EQ(level.trails.size(), 5u) << "at most maxTrailCount marks";
  // A copy, because the level's own list shrinks as the marks go. The references in the copy keep
  // their places and turn false once their object is destroyed.
  std::vector<Ref<GameObject>> marks = level.trails;
  // One mark goes every clearSpeed (0.05 s, 3 frames), the oldest first.
  for (size_t gone = 1; gone <= marks.size(); ++gone) {
    Frames(3);
    // After 3 frames marks[0] is gone and the other four remain, after 6 frames marks[1] too, and
    // after 15 frames none is left.
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(static_cast<bool>(marks[i]), i >= gone) << gone << " " << i;
  }
  EXPECT_TRUE(level.trails.empty());
}

TEST_F(LevelFlowTest, ATurnShorterThanTheOfferDelayShowsFastForwardInTheNextTurn) {
  LevelPlan plan;
  plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
  plan.stuffCounterInitial = 0.1f;
  Build(plan);
  LevelManager& level = Enter();
  ASSERT_TRUE(TapWhenCharged(level));
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::StuffHappening; }, 600));
  const double hitAt = engine->time.time();
  ASSERT_TRUE(RunUntil([&] { return level.windButton->activeSelf(); }, 120));
  EXPECT_NEAR(engine->time.time() - hitAt, 1.0, 0.02);
  EXPECT_GE(FrameOf("turn"), 0) << "the turn ended before the offer";
  EXPECT_EQ(level.gameState(), GameState::Charged);
  level.WindForward();
  EXPECT_FLOAT_EQ(engine->time.timeScale(), 3);
}

TEST_F(LevelFlowTest, APauseDuringTheEntryDelaysItByThePause) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  // 60 of the 120 frames of Setup have passed, so the pause falls in the middle of the first
  // delay. Frame numbers run on through a pause, which is why its 45 frames are added to both
  // expected values.
  Frames(60);
  level.PauseGame();
  Frames(45);
  EXPECT_EQ(level.gameState(), GameState::Paused);
  level.ResumeGame();
  EXPECT_EQ(level.gameState(), GameState::Setup);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Awaiting; }));
  long long start = FrameOf("state", "state", "\"Setup\"");
  EXPECT_EQ(FrameOf("state", "state", "\"CamFocus\"") - start, 120 + 45);
  EXPECT_EQ(FrameOf("state", "state", "\"Awaiting\"") - start, 150 + 45);
}

TEST_F(LevelFlowTest, AUsedMarkerLeavesTheListAtOnceAndTheDisplayHalfASecondLater) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  // Taken before the charge, as the list no longer holds the marker afterwards. This reference is
  // how the test sees when the object itself is destroyed.
  Ref<GameObject> last = engine->world.Find("Marker2");
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Charged; }));
  ASSERT_EQ(level.shotsRemaining.size(), 2u) << "the last marker of the list is the one used";
  EXPECT_EQ(level.shotsRemaining.back()->gameObject().name, "Marker1");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetComponent<Animator>()->sentTriggers().back(), "fadeout");
  // The fade lasts 0.5 s, or 30 frames: still there after 29, gone after one more.
  Frames(29);
  EXPECT_TRUE(last);
  Frames(1);
  EXPECT_FALSE(last) << "destroyed 0.5 s after its fade-out";
}

}  // namespace
}  // namespace vornik
