// The framing of a level at rest, and the rig on a view wider than the level.
#include <gtest/gtest.h>

#include "camera/camera_framing.h"
#include "camera/extensions.h"
#include "rig_fixture.h"

namespace vornik {
namespace {

using testing::RigTest;

// Three values decide the rig's sizes and heights: every camera at the rest size, the
// view's bottom edge groundShown below the ground line, and a zoom out that keeps it.
TEST_F(RigTest, FramingSetsEveryCameraAndTheHeightThatShowsTheGroundStrip) {
  auto* framing = cam->gameObject().AddComponent<CameraFraming>();
  framing->restSize = 4;
  framing->groundShown = 1.25f;
  framing->groundLine = 0.5f;
  framing->Apply(*cam);
  EXPECT_FLOAT_EQ(Size(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(LayerCamera(i).orthographicSize, 4);
  EXPECT_FLOAT_EQ(cam->defGameplayOrtho, 4);
  EXPECT_FLOAT_EQ(cam->cameraMain->ViewMin().y, 0.5f - 1.25f) << "the bottom edge";
  EXPECT_FLOAT_EQ(main->position().x, 2) << "x and depth kept";
  EXPECT_FLOAT_EQ(main->position().z, -10);
  EXPECT_FLOAT_EQ(cam->orthoMin, 3) << "a rest size inside the zoom range leaves it";
  EXPECT_FLOAT_EQ(cam->orthoMax, 8);

  // Zooming out from the rest size raises the camera with the view: the ground strip
  // stays at the bottom.
  for (int i = 0; i < 200; ++i) {
    cam->ZoomCamera(-60);
    Frames(1);
  }
  EXPECT_GT(Size(), 7.5f);
  EXPECT_NEAR(cam->cameraMain->ViewMin().y, 0.5f - 1.25f, 1e-3);

  framing->restSize = 9;
  framing->Apply(*cam);
  EXPECT_FLOAT_EQ(cam->orthoMax, 9) << "the zoom range widens to hold the rest size";
}

// Edges at −10 and 40 leave 50 units; at size 16 the view is 56.9 wide. With no room
// to roam, every move and clamp goes to the middle between the visual bounds, which
// stands as far beyond the left edge as beyond the right one.
TEST_F(RigTest, AViewWiderThanTheLevelStaysCentredBetweenItsEdges) {
  cam->orthoMax = 20;
  cam->cameraMain->orthographicSize = 16;
  const float halfWidth = extensions::mainHalfWidth();
  ASSERT_GT(2 * halfWidth, 50);
  const float middle = 15;
  EXPECT_NEAR(cam->ClampBoundX(-100), middle, 1e-4);
  EXPECT_NEAR(cam->ClampBoundX(100), middle, 1e-4);
  EXPECT_NEAR(cam->ClampBoundX(middle), middle, 1e-4);
  EXPECT_NEAR(middle - halfWidth - -10, 40 - (middle + halfWidth), 1e-4) << "as much beyond either edge";

  cam->Focus(&engine.world.Find("Far End")->transform());
  Frames(6 * 60);
  EXPECT_NEAR(X(), middle, 0.02f) << "a focus lands in the middle";
  Place(middle);
  cam->TranslateCams({60, 0}, 1, true);
  EXPECT_FLOAT_EQ(X(), middle) << "no room to follow";
}

}  // namespace
}  // namespace vornik
