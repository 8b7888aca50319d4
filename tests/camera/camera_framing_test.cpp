// The framing of a level at rest, and the rig on a view wider than the level.
#include <gtest/gtest.h>

#include "camera/camera_framing.h"
#include "camera/extensions.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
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

// Measured from the level: a creature at the origin drawn 1 wide and 2 tall from its
// feet (it may turn: a circle of radius √4.25 about its feet counts), three units of
// markers behind it, margins of 0.6 at the sides and 1.6 above, the bottom edge 1.5
// under the ground line. A 2×1 block at x 20 makes the content [−3.6, 21.6] wide,
// which a 16:9 view holds at size 25.2 / (2 × 16/9) = 7.0875, centred at x 9.
struct MeasuredCase {
  const char* what;
  Vec3 tallAt;        // a 1×12 post there, or none (z = 1)
  float restSize;     // the designer's override, or 0
  float size, centreX, leftEdge;
};
const MeasuredCase kMeasured[] = {
    {"width decides", {0, 0, 1}, 0, 7.0875f, 9, -10},
    {"a post 12 tall: the height decides", {10, 6}, 0, (12 + 1.6f + 1.5f) / 2, 9, -10},
    {"a tighter view keeps the creature's end", {0, 0, 1}, 4, 4, -3.6f + 4 * 16.0f / 9, -10},
    {"a post beside the left edge moves the edge out", {-9.5f, 6}, 0, (21.6f + 10.6f) * 9 / 32, (-10.6f + 21.6f) / 2,
     -10.6f - 0.5f},
};

TEST_F(RigTest, TheRestViewHoldsTheCreatureAndEveryPieceWhole) {
  SpriteDef block, post, body;
  block.size = {2, 1};
  post.size = {1, 12};
  body.size = {1, 2};
  body.pivot = {0.5f, 0};
  auto addSprite = [&](const char* name, const SpriteDef& def, Vec3 at, bool piece) {
    GameObject* o = engine.world.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<SpriteRenderer>()->sprite = SpriteRef{&def};
    if (piece) o->AddComponent<Rigidbody2D>();
    return o;
  };
  GameObject* creature = addSprite("Creature", body, {0, 0}, false);
  addSprite("Block", block, {20, 0.5f}, true);
  auto* framing = cam->gameObject().AddComponent<CameraFraming>();
  framing->creature = &creature->transform();
  Transform& leftEdge = engine.world.Find("Left Edge")->transform();

  for (const MeasuredCase& c : kMeasured) {
    SCOPED_TRACE(c.what);
    leftEdge.SetPosition({-10, 0});
    GameObject* tall = c.tallAt.z == 1 ? nullptr : addSprite("Post", post, {c.tallAt.x, c.tallAt.y}, true);
    framing->restSize = c.restSize;
    framing->Apply(*cam);
    EXPECT_NEAR(cam->defGameplayOrtho, c.size, 1e-4);
    EXPECT_NEAR(cam->LeftTogglePoint->position().x, c.centreX, 1e-4);
    EXPECT_NEAR(leftEdge.position().x, c.leftEdge, 1e-4);

    // The camera comes to rest there and shows all of it, the ground strip at the bottom.
    cam->Focus(cam->LeftTogglePoint.Get());
    Frames(6 * 60);
    EXPECT_NEAR(X(), c.centreX, 0.02f);
    EXPECT_NEAR(cam->cameraMain->ViewMin().y, -1.5f, 1e-4);
    for (const auto& o : engine.world.objects()) {
      auto box = DrawnBox(o->transform());
      if (!box || (c.restSize > 0 && o->name != "Creature")) continue;
      EXPECT_GE(box->left, cam->cameraMain->ViewMin().x - 0.02f) << o->name;
      EXPECT_LE(box->right, cam->cameraMain->ViewMax().x + 0.02f) << o->name;
      EXPECT_LE(box->top, cam->cameraMain->ViewMax().y) << o->name;
    }
    if (tall) engine.world.Destroy(tall);
    Frames(1);
  }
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
