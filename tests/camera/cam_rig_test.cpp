// The camera rig: its start, the visual bounds, following, timed moves, zoom, shake
// and a paused game.
#include <cmath>

#include "camera/extensions.h"
#include "rig_fixture.h"

namespace vornik::testing {
namespace {

constexpr float kHalfWidth = 16.0f / 9.0f * 5;  // at size 5 on the reference screen

TEST_F(RigTest, StartsAtTheStartPointWithEveryLayerInStep) {
  EXPECT_FLOAT_EQ(X(), 2) << "x from the start point";
  EXPECT_FLOAT_EQ(main->position().y, 1) << "height kept, not the start point's";
  EXPECT_FLOAT_EQ(main->position().z, -10);
  ExpectLayersInStep("at start");
  EXPECT_FLOAT_EQ(Layer(1).position().z, -5) << "z is multiplied too";
}

TEST_F(RigTest, VisualBoundsDependOnTheMarkersSignAndTheZoom) {
  struct Case {
    float markerX;
    float size;
    float bound;
  };
  const Case cases[] = {
      {-10, 5, -10 + kHalfWidth},
      {40, 5, 40 - kHalfWidth},
      {0, 5, kHalfWidth},   // x ≤ 0 counts as a left marker
      {3, 5, 3 - kHalfWidth},  // a left marker right of the origin is taken as a right one
      {-10, 4, -10 + 16.0f / 9.0f * 4},
  };
  for (const Case& c : cases) {
    cam->cameraMain->orthographicSize = c.size;
    EXPECT_NEAR(extensions::toVisualBound(c.markerX), c.bound, 1e-5) << "marker " << c.markerX << ", size " << c.size;
  }
  cam->cameraMain->orthographicSize = 5;
  EXPECT_NEAR(cam->LeftVisualBound(), -10 + kHalfWidth, 1e-5);
  EXPECT_NEAR(cam->RightVisualBound(), 40 - kHalfWidth, 1e-5);
  EXPECT_NEAR(cam->ClampBoundX(-50), -10 + kHalfWidth + 0.5f, 1e-5);
  EXPECT_NEAR(cam->ClampBoundX(50), 40 - kHalfWidth - 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(cam->ClampBoundX(12), 12);
}

TEST_F(RigTest, FollowsOnlyForwardAndStopsShortOfTheRightBound) {
  const float r = cam->RightVisualBound();
  struct Case {
    const char* what;
    float cameraX, targetX, expectedX;
  };
  const Case cases[] = {
      {"target ahead: speed proportional to the distance", 10, 16, 10 + 6 * 2 * kDt},
      {"target behind: never backwards", 10, 4, 10},
      {"camera at R", r, r + 20, r},
      {"camera a fraction of a step short of R stays short", r - 0.01f, r + 20, r - 0.01f},
      {"target above but level: no vertical motion", 10, 10, 10},
  };
  GameObject* target = engine.world.CreateObject("Spit");
  cam->touchDisabled = true;  // following does not depend on touch
  cam->Follow(&target->transform());
  for (const Case& c : cases) {
    Place(c.cameraX);
    target->transform().SetPosition({c.targetX, 6, 0});
    float y = main->position().y;
    Frames(1);
    EXPECT_NEAR(X(), c.expectedX, 1e-5) << c.what;
    EXPECT_FLOAT_EQ(main->position().y, y) << c.what;
    ExpectLayersInStep(c.what);
  }
  EXPECT_EQ(Count("follow"), 1);

  Place(10);
  target->transform().SetPosition({20, 0, 0});
  Destroy(target);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 10) << "a destroyed target is no longer followed";
}

TEST_F(RigTest, FocusMovesToTheClampedTargetWithinFiveSeconds) {
  const float lo = cam->LeftVisualBound() + 0.5f, hi = cam->RightVisualBound() - 0.5f;
  struct Case {
    float targetX, expectedX;
  };
  const Case cases[] = {{18, 18}, {100, hi}, {-50, lo}};
  GameObject* point = engine.world.CreateObject("Point");
  for (const Case& c : cases) {
    Place(8);
    point->transform().SetPosition({c.targetX, 9, 4});
    Vec3 before = main->position();
    cam->Focus(&point->transform());
    Frames(30);
    float halfSecond = std::abs(X() - c.expectedX);
    EXPECT_GT(halfSecond, 0.1f * std::abs(before.x - c.expectedX)) << c.targetX << ": eases in, not a jump";
    Frames(5 * 60);
    EXPECT_FALSE(cam->IsMoving()) << c.targetX;
    EXPECT_NEAR(X(), c.expectedX, 0.0101f) << c.targetX;
    EXPECT_FLOAT_EQ(main->position().y, before.y) << "the height the move began with";
    EXPECT_FLOAT_EQ(main->position().z, before.z);
    ExpectLayersInStep("after focus on " + std::to_string(c.targetX));
  }
  EXPECT_EQ(Count("focus"), 3);
}

// Calls Focus from its own Update, after the rig's touch handling in the same frame.
class LateFocus : public Component {
 public:
  CamController* cam = nullptr;
  Transform* point = nullptr;
  void Update() override {
    if (point) cam->Focus(point);
    point = nullptr;
  }
};

TEST_F(RigTest, AMoveIsDroppedWhileAnotherRunsUnlessATouchInterruptedIt) {
  GameObject* far = engine.world.Find("Far End");
  GameObject* near = engine.world.Find("Launcher End");

  // No touch: the second move is dropped and the first carries on to its end.
  Place(10);
  cam->Focus(&far->transform());
  Frames(1);
  cam->Focus(&near->transform());
  Frames(6 * 60);
  EXPECT_NEAR(X(), 28, 0.0101f) << "the running move won";
  EXPECT_EQ(Count("focus"), 1) << "the dropped move started no focus";

  // A touch stops the running move where it is; a later move then runs.
  Place(10);
  cam->Focus(&far->transform());
  Frames(20);
  engine.input.PointerDown(0, {960, 540});
  Frames(1);
  float stoppedAt = X();
  EXPECT_GT(stoppedAt, 10);
  EXPECT_FALSE(cam->IsMoving());
  Frames(10);
  EXPECT_FLOAT_EQ(X(), stoppedAt) << "the interrupted move stays stopped";
  engine.input.PointerUp(0);  // a tap: no flick
  Frames(1);
  cam->Focus(&near->transform());
  Frames(6 * 60);
  EXPECT_NEAR(X(), 0, 0.0101f);

  // A move started while the interrupt is still pending (before the running move has
  // seen it) ends at once; the running move then carries on.
  Place(10);
  cam->Focus(&far->transform());
  Frames(20);
  auto* late = engine.world.CreateObject("Tutorial step")->AddComponent<LateFocus>();
  late->cam = cam;
  late->point = &near->transform();
  engine.input.PointerDown(0, {960, 540});
  Frames(1);
  engine.input.PointerUp(0);
  Frames(6 * 60);
  EXPECT_NEAR(X(), 28, 0.0101f);
}

TEST_F(RigTest, AZoomStepGoesATenthOfTheWayToTheClampedSizeOnAllCameras) {
  struct Case {
    const char* what;
    float size, offset, expected;
  };
  // zoomSpeed 1, one frame of 1/60 s: an offset of 60 asks for one unit.
  const Case cases[] = {
      {"in", 5, 60, 5 - 0.1f},
      {"out", 5, -60, 5 + 0.1f},
      {"in, clamped at orthoMin", 3.05f, 600, 3.05f + (3 - 3.05f) * 0.1f},
      {"no offset", 5, 0, 5},
      {"a size above orthoMax moves toward it, even zooming out", 10, -60, 10 + (8 - 10) * 0.1f},
  };
  for (const Case& c : cases) {
    cam->cameraMain->orthographicSize = c.size;
    for (int i = 0; i < 3; ++i) LayerCamera(i).orthographicSize = c.size;
    cam->ZoomCamera(c.offset);
    EXPECT_NEAR(Size(), c.expected, 1e-5) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(LayerCamera(i).orthographicSize, Size()) << c.what;
  }
}

TEST_F(RigTest, AboveAdjustCameraAfterTheHeightEasesInToKeepTheBottomEdge) {
  cam->cameraMain->orthographicSize = 5.5f;
  cam->ZoomCamera(-60);  // below adjustCameraAfter (6): heights stay
  EXPECT_FLOAT_EQ(main->position().y, 1);
  cam->cameraMain->orthographicSize = 7;
  cam->ZoomCamera(-60);
  EXPECT_FLOAT_EQ(main->position().y, 1) << "the first such step has weight 0";
  cam->cameraMain->orthographicSize = 7;
  cam->ZoomCamera(-60);
  EXPECT_NEAR(main->position().y, Lerp(1, Size() - 6 + 1, kDt), 1e-5) << "then the weight grows by the frame time";
  float previous = main->position().y;
  for (int i = 0; i < 61; ++i) {
    cam->cameraMain->orthographicSize = 7;  // hold the size so the target height stays put
    cam->ZoomCamera(-60);
    EXPECT_GE(main->position().y, previous);
    previous = main->position().y;
  }
  // After a second of such zooming the height follows at once: size − 6 + 1.
  EXPECT_NEAR(main->position().y, Size() - 6 + 1, 1e-5);
  ExpectLayersInStep("after the height rule");
  cam->cameraMain->orthographicSize = 7.5f;
  cam->ZoomCamera(-60);
  EXPECT_NEAR(main->position().y, Size() - 5, 1e-5) << "never eases again";
}

TEST_F(RigTest, CoZoomStepsEachFrameUntilPastItsTarget) {
  cam->cameraMain->orthographicSize = 7;
  cam->Zoom(5, -1);
  EXPECT_LT(Size(), 7) << "the first step runs within the call";
  int frames = 0;
  while (Size() > 5 && frames < 1000) {
    float before = Size();
    Frames(1);
    ++frames;
    EXPECT_LT(Size(), before);
  }
  EXPECT_LE(Size(), 5);
  float reached = Size();
  Frames(5);
  EXPECT_FLOAT_EQ(Size(), reached) << "ended at the target";
  EXPECT_EQ(Count("zoom"), 1);

  // Already past the target: ends at once without a step, either way.
  EXPECT_FALSE(cam->CO_Zoom(6, -1).IsRunning());
  EXPECT_FALSE(cam->CO_Zoom(4, 1).IsRunning());
  EXPECT_FLOAT_EQ(Size(), reached);

  // A target beyond orthoMin is never reached: the sequence keeps stepping.
  SequenceHandle endless = cam->CO_Zoom(2, -1);
  Frames(600);
  EXPECT_TRUE(endless.IsRunning());
  EXPECT_GT(Size(), 3);
  EXPECT_NEAR(Size(), 3, 0.01f);
}

TEST_F(RigTest, ShakeMovesOnlyTheMainCameraAndPutsItBack) {
  Place(10);
  Vec3 rest = main->localPosition();
  cam->ShakeCamera(0);
  Frames(3);
  EXPECT_EQ(main->localPosition(), rest) << "ShakeCamera(0) changes nothing";
  EXPECT_EQ(Count("shake"), 0);

  Vec3 layer = Layer(2).position();
  cam->ShakeCamera(0.4f);
  EXPECT_EQ(main->localPosition(), rest) << "the first offset comes a frame later";
  bool moved = false;
  for (int i = 0; i < 23; ++i) {  // 0.4 s: 24 frames of offsets
    Frames(1);
    moved = moved || main->localPosition() != rest;
    EXPECT_LE(Vec3::Distance(main->localPosition(), rest), 0.1f + 1e-6f);
    EXPECT_EQ(Layer(2).position(), layer) << "the layers do not shake";
  }
  EXPECT_TRUE(moved);
  Frames(2);
  EXPECT_EQ(main->localPosition(), rest) << "back in place when the shake ends";
  EXPECT_EQ(Count("shake"), 1);

  // Overlapping shakes (two boxes going off) share the resting place.
  cam->ShakeCamera(0.4f);
  Frames(5);
  cam->ShakeCamera(0.4f);
  Frames(60);
  EXPECT_EQ(main->localPosition(), rest);
}

TEST_F(RigTest, APausedGameMovesNothingButAMoveInProgressKeepsClosing) {
  Place(10);
  engine.time.SetTimeScale(0);
  SequenceHandle shake = cam->CO_ShakeCamera(0.1f);
  Frames(30);
  EXPECT_TRUE(shake.IsRunning()) << "a shake's duration does not run down";
  engine.time.SetTimeScale(1);
  Frames(10);
  ASSERT_FALSE(shake.IsRunning());

  engine.time.SetTimeScale(0);
  Frames(1);  // the frame time is 0 from the next frame on
  cam->ZoomCamera(60);
  EXPECT_FLOAT_EQ(Size(), 5) << "a zoom step changes nothing";
  cam->TranslateCams({100, 0}, 1, false);
  GameObject* target = engine.world.CreateObject("Spit");
  target->transform().SetPosition({25, 0, 0});
  cam->Follow(&target->transform());
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 10) << "neither translating nor following moves";
  cam->Follow(nullptr);

  // A move started while paused has t = 0 and closes nothing; a touch ends it.
  GameObject* far = engine.world.Find("Far End");
  cam->Focus(&far->transform());
  Frames(10);
  EXPECT_FLOAT_EQ(X(), 10);
  engine.input.PointerDown(0, {960, 540});
  Frames(1);
  engine.input.PointerUp(0);
  Frames(1);
  ASSERT_FALSE(cam->IsMoving());

  // A move paused midway closes the same fraction of the rest every frame.
  engine.time.SetTimeScale(1);
  SequenceHandle move = cam->MoveToPosition(main, {28, 1, -10}, 5);
  Frames(30);
  engine.time.SetTimeScale(0);
  Frames(1);
  float gap0 = 28 - X();
  Frames(1);
  float gap1 = 28 - X();
  Frames(1);
  float gap2 = 28 - X();
  ASSERT_GT(gap2, 0.01f);
  EXPECT_LT(gap1, gap0);
  EXPECT_NEAR(gap1 / gap0, gap2 / gap1, 1e-3);
  Frames(2000);
  EXPECT_FALSE(move.IsRunning()) << "ends once within 0.01 of its target x";
  EXPECT_NEAR(X(), 28, 0.0101f);
}

}  // namespace
}  // namespace vornik::testing
