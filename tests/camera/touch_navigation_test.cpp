// The player's gestures on the level camera, driven by scripted touches: pan, flicks,
// touches that start on a widget, and pinches.
#include <cmath>
#include <sstream>

#include "platform/headless/headless_runner.h"
#include "platform/headless/input_script.h"
#include "rig_fixture.h"

namespace vornik::testing {
namespace {

// Input events only wait in the engine until a frame runs, so each helper sends its events first
// and then runs one frame. Tests count helper calls as frames when they reason about how long a
// touch lasted.
class TouchTest : public RigTest {
 protected:
  // One input event (finger 0 or 1) followed by one frame.
  void Down(int finger, Vec2 p) {
    engine.input.PointerDown(finger, p);
    Frames(1);
  }
  void MoveTo(int finger, Vec2 p) {
    engine.input.PointerMove(finger, p);
    Frames(1);
  }
  void Up(int finger) {
    engine.input.PointerUp(finger);
    Frames(1);
  }
  // Both fingers move before the single frame, so the rig sees one change of distance. Two MoveTo
  // calls would spread it over two frames, with a half-finished pinch in between.
  void Pinch(Vec2 a, Vec2 b) {
    engine.input.PointerMove(0, a);
    engine.input.PointerMove(1, b);
    Frames(1);
  }

  /// Plays a one-finger gesture through the headless runner's input script: down at
  /// `from` in the next frame, `moves` moves of `step` pixels every `spacing` frames,
  /// lifted the frame after the last move; then `after` more frames.
  void Gesture(Vec2 from, Vec2 step, int moves, int spacing, int after) {
    // Script times are absolute, so the gesture is anchored to the first frame that has not run
    // yet. This lets a test play several gestures on one engine.
    long long first = engine.time.frameCount() + 1;
    auto at = [&](long long frame) {
      std::ostringstream s;
      // Nine digits instead of the stream's default six keep a written time close to its frame:
      // frame 100 becomes 1.66666667, not 1.66667.
      s.precision(9);
      s << "at " << static_cast<double>(frame) / 60.0 << " ";
      return s.str();
    };
    std::ostringstream script;
    script << at(first) << "down " << from.x << " " << from.y << "\n";
    for (int i = 1; i <= moves; ++i) {
      Vec2 p = from + step * static_cast<float>(i);
      script << at(first + i * spacing) << "move " << p.x << " " << p.y << "\n";
    }
    // With spacing 1, four moves lift at first + 5, about 0.083 s after the touch, well within the
    // 0.3 s flick threshold. With spacing 6 they lift at first + 25, about 0.417 s, too slow to
    // flick. With no moves the lift follows one frame after the touch, which makes a tap.
    long long upFrame = first + moves * spacing + 1;
    script << at(upFrame) << "up\n";
    HeadlessRunner runner(engine, InputScript::Parse(script.str(), "gesture"));
    // The end is inclusive: the lift's own frame runs, then `after` more.
    for (long long f = first; f <= upFrame + after; ++f) runner.Step();
  }
};

// scrollSpeed 0.6 at 60 frames per second: a finger moving 100 pixels pans one unit.
constexpr float kUnitsPerPixel = 0.6f / 60;

TEST_F(TouchTest, OneFingerPansTheRigUpToExtraSpaceBeyondABoundAndSpringsBack) {
  const float r = cam->RightVisualBound();
  cam->touchDisabled = true;
  Place(10);
  Gesture({1500, 540}, {-100, 0}, 3, 1, 60);
  EXPECT_FLOAT_EQ(X(), 10) << "gestures are ignored while touch is disabled";
  cam->touchDisabled = false;

  // Each 70 pixel step pans 0.7 units. From r - 1 the first four steps reach r + 1.8; the fifth
  // would reach r + 2.5, beyond the extraSpace of 2, so it and the sixth change nothing.
  Place(r - 1);
  Down(0, {1500, 540});
  MoveTo(0, {1430, 540});  // the finger goes left: the camera goes right
  EXPECT_NEAR(X(), r - 1 + 70 * kUnitsPerPixel, 1e-4);
  ExpectLayersInStep("after a pan step");
  for (int i = 2; i <= 6; ++i) MoveTo(0, {1500.0f - 70 * i, 540});
  EXPECT_GT(X(), r) << "a pan may pass the bound";
  EXPECT_LE(X(), r + 2) << "but not by more than extraSpace";
  EXPECT_NEAR(X(), r - 1 + 4 * 70 * kUnitsPerPixel, 1e-4) << "the step that would pass it is dropped whole";
  ExpectLayersInStep("at the end of the pan");
  // Holding still for 30 frames makes the touch last about 0.6 s, so the lift is no flick and the
  // move that follows is the spring back alone.
  Frames(30);
  Up(0);
  Frames(70);
  // The target is borderSafetyGap, 0.5, inside the bound rather than the bound itself.
  EXPECT_NEAR(X(), r - 0.5f, 0.0101f) << "lifted beyond the bound, the camera springs back inside";
}

// The flick targets are the toggle points of the scene: Far End at x 28 and Launcher End at x 0. A
// gesture that is no flick leaves the camera where its pan ended, so the slow drag ends at 10 - 4
// = 6.
TEST_F(TouchTest, FlicksSendTheCameraToTheOppositeEndUnlessAtABound) {
  const float l = cam->LeftVisualBound(), r = cam->RightVisualBound();
  struct Case {
    const char* what;
    float startX;
    Vec2 step;
    int moves, spacing;
    float expectedX;
  };
  const Case cases[] = {
      {"a leftward flick shows the far end", 10, {-100, 0}, 4, 1, 28},
      {"a rightward flick shows the launcher end", 10, {100, 0}, 4, 1, 0},
      {"a slow drag only pans", 10, {100, 0}, 4, 6, 10 - 400 * kUnitsPerPixel},
      {"a path within swipeResist flicks nothing", 10, {-25, 0}, 2, 1, 10 + 50 * kUnitsPerPixel},
      {"a tap flicks nothing", 10, {0, 0}, 0, 1, 10},
      {"a vertical flick moves nothing", 10, {0, 100}, 4, 1, 10},
      {"a leftward flick past R only comes back inside", r + 0.5f, {-60, 0}, 3, 1, r - 0.5f},
      {"a rightward flick past L only comes back inside", l - 0.5f, {60, 0}, 3, 1, l + 0.5f},
  };
  for (const Case& c : cases) {
    Place(c.startX);
    // The 90 frames after the lift give the camera time to arrive, so the next case starts from a
    // rig at rest.
    Gesture({960, 540}, c.step, c.moves, c.spacing, 90);
    EXPECT_NEAR(X(), c.expectedX, 0.0101f) << c.what;
    EXPECT_FALSE(cam->IsMoving()) << c.what;
    ExpectLayersInStep(c.what);
  }
}

// The comparison includes the threshold itself. The 400 pixel path pans the camera from 10 to 14
// first, so 14 is where it stays when the lift comes too late to flick.
TEST_F(TouchTest, AFlickLastingExactlyTheThresholdCounts) {
  for (bool atThreshold : {true, false}) {
    Place(10);
    Down(0, {1400, 540});
    // Read after the frame that saw the touch, so this is that frame's time. The lift comes 17
    // frames later, about 0.283 s.
    float began = static_cast<float>(engine.time.time());
    MoveTo(0, {1000, 540});
    Frames(15);
    // The game time of the next frame, computed as the engine's clock adds it up.
    float ends = static_cast<float>(engine.time.time() + kFrame);
    // The subtraction is done on floats, after each time has been rounded. Subtracting the doubles
    // first could differ in the last bit, which is all that separates the two cases.
    float duration = ends - began;
    // The threshold has to be set before Up runs the frame that judges the flick. The second case
    // uses the next float below the duration, so the same gesture is too slow by the smallest
    // possible amount.
    cam->slashSwipeThreshold = atThreshold ? duration : std::nextafter(duration, 0.0f);
    Up(0);
    Frames(90);
    EXPECT_NEAR(X(), atThreshold ? 28 : 14, 0.0101f) << (atThreshold ? "at" : "just over") << " the threshold";
  }
}

TEST_F(TouchTest, AFlickOfExactlyTheThresholdCountsWheneverItHappens) {
  // Twelve frames are 0.2 s wherever in the level they fall; one more is too slow.
  cam->slashSwipeThreshold = 0.2f;
  struct Case {
    double start;
    int frames;
  };
  // The cases share one running clock. Floats get coarser as it grows, stepping by about 0.0000076
  // near 100 s, so a plain difference of two rounded times may miss 0.2 by more than its last
  // digit.
  for (Case c : {Case{2.1, 12}, Case{3.0, 13}, Case{5.0, 12}, Case{33.3, 12}, Case{40.0, 13}, Case{100.0, 12}}) {
    SCOPED_TRACE(std::to_string(c.start) + " s, " + std::to_string(c.frames) + " frames");
    Place(10);
    while (engine.time.time() + kFrame < c.start - 1e-9) Frames(1);
    Down(0, {1400, 540});  // begins in the frame at c.start
    MoveTo(0, {1000, 540});
    // Counting from the touch's frame, the move is frame 1 and the lift is frame n, which leaves n
    // - 2 between them: 10 for a 12 frame flick.
    Frames(c.frames - 2);
    Up(0);  // ends c.frames frames later
    Frames(90);
    EXPECT_NEAR(X(), c.frames == 12 ? 28 : 14, 0.0101f);
  }
}

// The longer axis wins, so (200, 190) is rightward and (190, 200) upward. The resist of 50 applies
// to each axis and not to the length: (50, -50) is about 70.7 long and still gives no direction,
// while (51, 0) does.
TEST_F(TouchTest, SwipeDirectionIsTheSectorOfThePathBeyondSwipeResist) {
  struct Case {
    Vec2 path;
    Vec2 direction;
  };
  const Case cases[] = {
      {{200, 0}, {1, 0}},      {{0, 200}, {0, 1}},      {{-200, 0}, {-1, 0}},   {{0, -200}, {0, -1}},
      {{200, 190}, {1, 0}},    {{190, 200}, {0, 1}},    {{-200, 190}, {-1, 0}}, {{-200, -190}, {-1, 0}},
      {{-190, -200}, {0, -1}}, {{200, -190}, {1, 0}},   {{190, -200}, {0, -1}}, {{51, 0}, {1, 0}},
      {{50, -50}, {0, 0}},     {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Down(0, {960, 540});
    MoveTo(0, Vec2{960, 540} + c.path);
    // The direction is read while the finger is still down, before the lift can start a camera
    // move.
    Vec2 d = cam->GetSwipeDirection();
    EXPECT_EQ(d, c.direction) << "path " << c.path.x << ", " << c.path.y << " gave " << d.x << ", " << d.y;
    Up(0);
    Frames(90);
  }
}

TEST_F(TouchTest, ADragFromAWidgetNeitherPansNorFlicksButRestoresTheZoom) {
  engine.input.SetWidgetHitTest([](Vec2 p) { return p.x < 300 && p.y < 200; });  // a button in the corner
  // A size below defGameplayOrtho, 5, gives the lift something to restore.
  cam->cameraMain->orthographicSize = 4;
  Place(10);
  Down(0, {100, 100});
  // The path covers 1000 pixels in four frames, so the same drag begun off the widget would both
  // pan and flick.
  for (int i = 1; i <= 4; ++i) MoveTo(0, {100.0f + 250 * i, 100});  // off the widget, fast
  EXPECT_FLOAT_EQ(X(), 10) << "no pan, even after leaving the widget";
  Up(0);
  Frames(200);
  EXPECT_NEAR(X(), 10, 1e-5) << "no flick";
  EXPECT_GE(Size(), 5) << "zoomed back out to the playing size";
  EXPECT_LT(Size(), 5.01f);
  EXPECT_EQ(Count("zoom"), 1);

  // The widget's claim ends with its touch.
  Down(0, {1000, 540});
  MoveTo(0, {900, 540});
  EXPECT_NEAR(X(), 10 + 100 * kUnitsPerPixel, 1e-4);
}

TEST_F(TouchTest, APinchZoomsFromItsSecondFrameAndLiftingOneFingerOnlyRestores) {
  const float r = cam->RightVisualBound();
  // Starting one unit beyond the bound shows that ending a pinch also springs the camera back
  // inside.
  Place(r + 1);
  engine.input.PointerDown(0, {800, 540});
  engine.input.PointerDown(1, {1100, 540});
  Frames(1);
  EXPECT_FLOAT_EQ(Size(), 5) << "the first two-finger frame only records the fingers";
  Pinch({770, 540}, {1130, 540});  // 60 pixels apart: zoom in
  EXPECT_NEAR(Size(), 5 - 0.1f, 1e-5);
  Pinch({740, 540}, {1160, 540});
  EXPECT_LT(Size(), 4.9f);
  float size = Size();
  // The bound lies half a view inside the level's edge and so shifts with the zoom. The expected
  // place is therefore taken at the pinched size, before the lift starts the zoom back out.
  float inside = cam->ClampBoundX(X());
  EXPECT_EQ(Count("zoom"), 0);

  Up(1);
  EXPECT_GT(Size(), size) << "fingers that did not move zoom nothing; the zoom back out steps at once";
  EXPECT_EQ(Count("zoom"), 1) << "the zoom back out started";
  Frames(90);
  EXPECT_NEAR(X(), inside, 0.0101f) << "sprung back inside, no toggle";
  EXPECT_GE(Size(), 5);
  Up(0);
  Frames(2);
  EXPECT_NEAR(X(), inside, 0.0101f);

  // A later pinch measures its first frame against the last pair of the previous one.
  size = Size();
  // The previous pair ended 420 pixels apart (740 to 1160) and this one begins 700 apart, so the
  // very first frame already zooms in.
  engine.input.PointerDown(0, {600, 540});
  engine.input.PointerDown(1, {1300, 540});
  Frames(1);
  EXPECT_LT(Size(), size);
}

// Fingers that land together do not count as a single touch, so the earlier tap at x 1500 remains
// the flick's starting point.
TEST_F(TouchTest, AFingerLeftFromAPinchPansAndIsMeasuredFromTheLastBegunTouch) {
  Place(10);
  Down(0, {1500, 540});  // a tap: the last single touch that began
  Up(0);
  engine.input.PointerDown(0, {900, 540});
  engine.input.PointerDown(1, {1200, 540});
  Frames(1);
  Up(1);
  EXPECT_FLOAT_EQ(X(), 10);
  MoveTo(0, {700, 540});
  EXPECT_NEAR(X(), 10 + 200 * kUnitsPerPixel, 1e-4) << "the remaining finger pans";
  Up(0);  // 5 frames after the tap began, 800 pixels left of where it began: a flick
  Frames(90);
  EXPECT_NEAR(X(), 28, 0.0101f);
}

TEST_F(TouchTest, APanAndAPinchAreEachTracedOnceWithWhatTheyMoved) {
  std::vector<nlohmann::ordered_json> gestures;
  // The fixture's own listener keeps only action names; this one keeps whole events so that the
  // distances and sizes can be checked.
  engine.trace.AddListener([&](const nlohmann::ordered_json& e) {
    if (e["event"] == "camera" && (e["action"] == "pan" || e["action"] == "pinch")) gestures.push_back(e);
  });
  Place(10);
  Down(0, {1500, 540});
  for (int i = 1; i <= 3; ++i) MoveTo(0, {1500.0f - 50 * i, 540});
  EXPECT_TRUE(gestures.empty()) << "traced when the finger lifts, not at every step";
  Up(0);
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0]["action"], "pan");
  // dx is the camera's movement, positive for a finger going left: 150 pixels give 1.5 units. The
  // flick that follows the lift is not part of it.
  EXPECT_NEAR(gestures[0]["dx"].get<float>(), 150 * kUnitsPerPixel, 1e-4);
  EXPECT_NEAR(gestures[0]["dy"].get<float>(), 0, 1e-6);

  Frames(120);
  gestures.clear();
  Down(0, {1000, 540});
  Up(0);
  EXPECT_TRUE(gestures.empty()) << "a tap moves nothing and is no pan";

  engine.input.SetWidgetHitTest([](Vec2 p) { return p.x < 300 && p.y < 200; });
  Down(0, {100, 100});
  for (int i = 1; i <= 3; ++i) MoveTo(0, {100.0f + 250 * i, 100});
  Up(0);
  EXPECT_TRUE(gestures.empty()) << "a drag that belongs to a widget is no pan";
  engine.input.SetWidgetHitTest(nullptr);

  Frames(120);
  engine.input.PointerDown(0, {800, 540});
  engine.input.PointerDown(1, {1100, 540});
  Frames(1);
  Pinch({770, 540}, {1130, 540});
  Pinch({740, 540}, {1160, 540});
  // Read before the lift, because the frame run by Up already takes the first step of the zoom
  // back out.
  float pinched = Size();
  Up(1);
  // The list was last cleared before the tap, so a count of one also confirms that neither the tap
  // nor the widget drag added an event. Lifting one of the two fingers is enough to end the pinch.
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0]["action"], "pinch");
  EXPECT_FLOAT_EQ(gestures[0]["from"].get<float>(), 5);
  EXPECT_FLOAT_EQ(gestures[0]["to"].get<float>(), pinched) << "the size the fingers left, before the zoom back";
  EXPECT_LT(pinched, 5);
}

}  // namespace
}  // namespace vornik::testing
