// Orthographic cameras: projections both ways at any screen size and rotation, the main
// camera, and the drawing order of cameras.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/presentation_fixture.h"
#include "engine/render/render_registry.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

// Loads small scenes of cameras and checks the mapping between screen and world, then which camera
// counts as main and in what order cameras are listed. The mapping cases change the engine's
// screen size and the camera's rotation between calls on the same camera, so each result must
// follow the current values. The second test switches objects on and off to see the choice of main
// camera follow at once.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(CameraTest, ScreenAndWorldPointsMapBothWays) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([{"name": "Cam", "tag": "MainCamera", "transform": {"position": [10, 2, -10]},
                            "components": [{"type": "Camera", "orthographicSize": 5}]}])"), "");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  struct Case {
    int width, height;
    float rotation;
    Vec3 screen, world;
  };
  // Half the view's height and width in world units: 5 and about 8.89 at 16:9.
  const float h = 5, w = 5 * 16.0f / 9.0f;
  // Screen points start at the bottom left, so (0, 0) maps to about (1.11, -3). Their z is the
  // distance from the camera: -10 plus 10 gives world z = 0.
  const Case cases[] = {
      {1920, 1080, 0, {960, 540, 10}, {10, 2, 0}},
      {1920, 1080, 0, {0, 0, 10}, {10 - w, 2 - h, 0}},
      {1920, 1080, 0, {1920, 1080, 10}, {10 + w, 2 + h, 0}},
      {1280, 720, 0, {1280, 0, 10}, {10 + w, 2 - h, 0}},       // same view on a smaller screen
      {1080, 1080, 0, {1080, 540, 10}, {15, 2, 0}},            // square screen: aspect 1
      {1920, 1080, 90, {1920, 540, 10}, {10, 2 + w, 0}},       // turned: screen right is world up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " rot " << c.rotation);
    f.engine.screen = {c.width, c.height};
    cam->transform().SetRotation(c.rotation);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
  }
  // The last case left the camera turned by 90, so screen and rotation are put back before the
  // view's edges are read.
  f.engine.screen = {1920, 1080};
  cam->transform().SetRotation(0);
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-6f);
  EXPECT_NEAR(cam->ViewMin().x, 10 - w, 1e-4f);
  EXPECT_NEAR(cam->ViewMax().y, 7, 1e-4f);
  // Viewport (0.5, 1) is the middle of the top edge, y = 2 + 5; depth 0 stays in the camera's own
  // plane at z = -10.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 0}), {10, 7, -10});
}

TEST(CameraTest, MainIsTheFirstActiveTaggedCameraAndCamerasDrawByDepth) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([
      {"name": "Far", "components": [{"type": "Camera", "depth": -3, "layers": ["Far"]}]},
      {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 0}]},
      {"name": "Mid", "components": [{"type": "Camera", "depth": -2}]}])"), "");
  GameObject* hidden = nullptr;
  // The scan compares names only, so it reaches the object although it is inactive.
  for (auto& o : f.engine.world.objects())
    if (o->name == "Hidden") hidden = o.get();
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name, "Main");
  auto cams = RenderRegistry::Of(f.engine).Cameras();
  // The inactive camera is left out, and the others come by rising depth: -3, -2, 0.
  ASSERT_EQ(cams.size(), 3u);
  EXPECT_EQ(cams[0]->gameObject().name, "Far");
  EXPECT_EQ(cams[1]->gameObject().name, "Mid");
  EXPECT_EQ(cams[2]->gameObject().name, "Main");
  EXPECT_TRUE(cams[0]->ShowsLayer("Far"));
  EXPECT_FALSE(cams[0]->ShowsLayer("Default"));

  f.Find("Main")->SetActive(false);
  // Two active cameras remain, but neither carries the tag, so there is no fallback to them.
  EXPECT_EQ(Camera::main(), nullptr);
  hidden->SetActive(true);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name, "Hidden");
}

}  // namespace
}  // namespace vornik
