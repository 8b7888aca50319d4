// The input snapshot and the headless input script.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/input_script.h"

namespace vornik {
namespace {

// Pointer events only queue up; Poll turns them into the snapshot that the getters read, so each
// step here is an event followed by a Poll.
TEST(Input, PhasesAndMovementOfOneFinger) {
  Input in;
  in.PointerDown(0, {10, 10});
  in.Poll();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  in.PointerMove(0, {15, 7});
  in.Poll();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The movement is measured from the last snapshot: 15 - 10 = 5 and 7 - 10 = -3.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{5, -3}));
  EXPECT_FALSE(in.GetPointerDown());
  // A Poll with no new event still advances the phase: a held finger turns Stationary, and further
  // down an Ended touch leaves the list.
  in.Poll();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.PointerUp(0);
  in.Poll();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());
  in.Poll();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.GetPointerUp());
}

// When down and up arrive before the same Poll, the up is held back for the next one. Otherwise
// game code that looks once a frame would miss the tap.
TEST(Input, ATapWithinOneFrameStillShowsBeganThenEnded) {
  Input in;
  in.PointerDown(0, {1, 1});
  in.PointerUp(0);
  in.Poll();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.Poll();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, TwoFingersInOrderAndTheWidgetQuery) {
  Input in;
  in.SetWidgetHitTest([](Vec2 p) { return p.x < 100; });
  // The finger with the higher id goes down first, so an order by id would give a different result
  // from the order by age.
  in.PointerDown(3, {50, 0});
  in.Poll();
  in.PointerDown(1, {500, 0});
  in.Poll();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 3) << "oldest finger first";
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(in.IsPointerOverWidget(3));
  EXPECT_FALSE(in.IsPointerOverWidget(1));
  // Finger 1 began in this very snapshot, but finger 3 went down a frame earlier and remains the
  // primary one.
  EXPECT_FALSE(in.GetPointerDown()) << "the primary pointer is the first finger";
}

// The script runs on frame time, sixty frames to the second: 0.05 s falls in frame 3, 0.10 in 6,
// 0.15 in 9 and 0.20 in 12.
TEST(InputScript, EventsArriveInTheirFrames) {
  Engine engine;
  InputScript script = InputScript::Parse(
      "# a tap and a drag\n"
      "at 0.05 tap 100 200  # a comment may end an event line\n"
      "\n"
      "at 0.10 down 5 5#even without a blank\n"
      "at 0.15 move 25 5\n"
      "at 0.20 up\n",
      "test.input");
  HeadlessRunner runner(engine, std::move(script));
  std::vector<std::pair<int, TouchPhase>> seen;
  for (int frame = 1; frame <= 14; ++frame) {
    runner.Step();
    for (const Touch& t : engine.input.touches()) seen.emplace_back(frame, t.phase);
  }
  using P = TouchPhase;
  // The tap takes two frames, 3 and 4, since its down and up need a snapshot each. The drag is
  // Stationary in each frame between its events, and the frames without a touch add no entry.
  std::vector<std::pair<int, TouchPhase>> expected = {
      {3, P::Began}, {4, P::Ended}, {6, P::Began}, {7, P::Stationary}, {8, P::Stationary},
      {9, P::Moved}, {10, P::Stationary}, {11, P::Stationary}, {12, P::Ended}};
  EXPECT_EQ(seen, expected);
}

// The pinch takes the two fingers' starting points and then the change in their distance, here
// 200. Both fingers are down after the first step, have moved fully apart ten steps later, and are
// gone after three more.
TEST(InputScript, APinchMovesTwoFingersApart) {
  Engine engine;
  HeadlessRunner runner(engine, InputScript::Parse("at 0 pinch 900 540 1020 540 200\n", "p"));
  runner.Step();
  ASSERT_EQ(engine.input.touchCount(), 2);
  float start = Vec2::Distance(engine.input.GetTouch(0).position, engine.input.GetTouch(1).position);
  for (int i = 0; i < 10; ++i) runner.Step();
  float end = Vec2::Distance(engine.input.GetTouch(0).position, engine.input.GetTouch(1).position);
  EXPECT_NEAR(end - start, 200, 0.01);
  for (int i = 0; i < 3; ++i) runner.Step();
  EXPECT_EQ(engine.input.touchCount(), 0);
}

TEST(InputScript, MalformedLinesNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"at 1 jump", "s.input:1: unknown event \"jump\""},
      {"\n\nat x down 1 2", "s.input:3: expected \"at SECONDS EVENT"},
      {"at 1 down 1", "s.input:1: down takes 2 numbers"},
      {"at 1 move 1 two", "s.input:1: \"two\" is not a number"},
      {"at -1 up", "s.input:1: the time must not be negative"},
      {"down 1 2", "s.input:1: expected"},
      {"at 1 down nan 10", "s.input:1: \"nan\" is not a number"},
      {"at 1 move 10 inf", "s.input:1: \"inf\" is not a number"},
      {"at 1 down 1e400 10", "s.input:1: \"1e400\" is not a number"},
      {"at 1 down 1e30 10", "s.input:1: \"1e30\" lies beyond"},
      {"at 1 pinch 900 500 1000 500 -inf", "s.input:1: \"-inf\" is not a number"},
      {"at 1 pinch 900 500 1000 500 1e12", "s.input:1: \"1e12\" lies beyond"},
      {"at nan tap", "s.input:1: expected \"at SECONDS EVENT"},
      {"at 1e300 tap", "s.input:1: the time must not exceed"},
      {"at 1 tap 5 # 6", "s.input:1: tap takes 2 numbers"},
  };
  for (auto& [text, expected] : cases) {
    try {
      InputScript::Parse(text, "s.input");
      ADD_FAILURE() << text;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

// Two generators with the same seed must give the same values as long as they make the same draws.
TEST(Random, RangesAndSeeding) {
  Random a(7), b(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(3, 6);
    EXPECT_EQ(v, b.Range(3, 6));
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6) << "upper end excluded";
    sawLow |= v == 3;
    float f = a.Range(-1.0f, 1.0f);
    // The result is dropped: b only repeats a's draw to stay in step, as it does for the sphere
    // below. Without that the integer comparison would fail from the next round on.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(a.InsideUnitSphere().SqrMagnitude(), 1.0f);
    b.InsideUnitSphere();
  }
  EXPECT_TRUE(sawLow);
  // An empty range gives back its lower end, although the upper end is otherwise excluded for
  // integers.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_FLOAT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace vornik
