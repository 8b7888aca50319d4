// Shape geometry: what the front-end draws, scale and offsets, polygons that Box2D
// cannot hold as they are, one-sided chains, and geometry that must be refused.
#include <cmath>

#include "engine/physics/physics_fixture.h"

namespace vornik::testing {
namespace {

// Checks collider geometry in two ways: by reading the outlines a collider reports in world space,
// and by letting balls fall or rise onto a shape to see where they stop. The resting height is the
// shape's surface plus or minus the ball's radius of 0.25, so a wrong surface shows as a wrong
// height. Polygons that cannot be used go through one parameterised test, which expects no
// outline, one log line and a body that still moves.
class ShapesTest : public PhysicsTest {};

// Both coordinates are printed on either failure, so one message shows the whole point.
void ExpectPoint(Vec2 p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-3) << "(" << p.x << ", " << p.y << ")";
  EXPECT_NEAR(p.y, y, 1e-3) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(ShapesTest, OutlinesAreInWorldSpaceWithPoseScaleAndOffset) {
  GameObject* o = engine.world.CreateObject("Piece");
  o->transform().SetPosition({3, 1, 0});
  o->transform().SetRotation(90);
  o->transform().SetLocalScale({2, 1, 1});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize({1, 1});
  box->SetOffset({0.5f, 0});
  auto outlines = box->WorldOutlines();
  ASSERT_EQ(outlines.size(), 1u);
  ASSERT_EQ(outlines[0].kind, ShapeOutline2D::Kind::Polygon);
  ASSERT_EQ(outlines[0].points.size(), 4u);
  // Local x from 0 to 1 (scaled to 0..2) turned to world +y; local y ±0.5 to world ∓x.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // Only the extent is compared, so the test does not depend on which corner comes first or on the
  // winding.
  for (Vec2 p : outlines[0].points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Added to the position (3, 1), the turned box spans x = 3 ± 0.5 and y = 1 + 0 to 1 + 2.
  EXPECT_NEAR(minX, 2.5f, 1e-3);
  EXPECT_NEAR(maxX, 3.5f, 1e-3);
  EXPECT_NEAR(minY, 1, 1e-3);
  EXPECT_NEAR(maxY, 3, 1e-3);

  auto* circle = engine.world.CreateObject("Ball")->AddComponent<CircleCollider2D>();
  circle->transform().SetPosition({-1, 2, 0});
  circle->transform().SetLocalScale({1, 3, 1});
  circle->SetRadius(0.5f);  // rebuilt: the scale set before counts
  auto round = circle->WorldOutlines();
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].kind, ShapeOutline2D::Kind::Circle);
  ExpectPoint(round[0].center, -1, 2);
  EXPECT_FLOAT_EQ(round[0].radius, 1.5f);  // the larger scale factor
}

TEST_F(ShapesTest, OutlinesFollowTheMovingBody) {
  GameObject* ball = Ball("Ball", {0, 5}, 0.5f);
  Run(0.5);
  auto outline = ball->GetComponent<CircleCollider2D>()->WorldOutlines();
  ASSERT_EQ(outline.size(), 1u);
  // The centre is compared with the transform after the fall, not with the starting height, so an
  // outline kept from creation would fail here.
  ExpectPoint(outline[0].center, 0, ball->transform().position().y);
  std::vector<Collider2D*> all;
  physics().CollectColliders(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(ShapesTest, ConcavePolygonHoldsThingsInItsNotch) {
  // A U-shaped cup, 3 wide and 2 high, its inner floor at y = 0.5.
  GameObject* cup = engine.world.CreateObject("Cup");
  auto* shape = cup->AddComponent<PolygonCollider2D>();
  shape->SetPoints({{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-1.5f, 2}});
  EXPECT_GT(shape->WorldOutlines().size(), 1u);  // split into convex parts
  GameObject* ball = Ball("Ball", {0, 4}, 0.25f);
  Run(2);
  // The inner floor at 0.5 plus the radius 0.25. If the notch were filled up to the rim at y = 2,
  // the ball would rest at 2.25 instead.
  EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.03);
  // Wound the other way, and with more than 8 corners convex: same solid.
  shape->SetPoints({{0, -3}, {-0.5f, -3}, {-1, -2.5f}, {-1, -2}, {-0.5f, -1.5f}, {0, -1.5f}, {0.5f, -1.5f},
                    {1, -2}, {1, -2.5f}, {0.5f, -3}});
  // Ten points are more than the eight Box2D takes in one polygon by default, so at least two
  // parts are expected although the outline has no notch.
  EXPECT_GE(shape->WorldOutlines().size(), 2u);
}

TEST_F(ShapesTest, EdgesAreTwoSidedAndChainsStopOnlyFromTheirFace) {
  GameObject* line = engine.world.CreateObject("Line");
  line->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 0}, {0, 0}, {3, 0}});
  GameObject* chain = engine.world.CreateObject("Chain");
  chain->transform().SetPosition({10, 0, 0});
  // The same three points as the edge, moved 10 to the right so that the two experiments do not
  // touch; false leaves the ends unjoined.
  chain->AddComponent<ChainCollider2D>()->SetPoints({{-3, 0}, {0, 0}, {3, 0}}, false);

  GameObject* onEdge = Ball("OnEdge", {0, 2}, 0.25f);
  // One unit beside the upper ball, more than the two radii together, so the balls cannot meet and
  // only the line can stop them.
  GameObject* underEdge = Ball("UnderEdge", {1, -2}, 0.25f);
  GameObject* onChain = Ball("OnChain", {10, 2}, 0.25f);
  GameObject* underChain = Ball("UnderChain", {11, -2}, 0.25f);
  Body(underEdge).SetGravityScale(-1);  // these two rise
  Body(underChain).SetGravityScale(-1);
  Run(2);
  EXPECT_NEAR(onEdge->transform().position().y, 0.25f, 0.03);
  EXPECT_NEAR(underEdge->transform().position().y, -0.25f, 0.03);
  EXPECT_NEAR(onChain->transform().position().y, 0.25f, 0.03);
  // It started at y = -2, so a height above 1 means that it went through the line instead of
  // resting under it at -0.25.
  EXPECT_GT(underChain->transform().position().y, 1) << "a chain drawn left to right faces up only";

  auto outline = chain->GetComponent<ChainCollider2D>()->WorldOutlines();
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].kind, ShapeOutline2D::Kind::Chain);
  EXPECT_EQ(outline[0].points.size(), 3u);
  EXPECT_FALSE(outline[0].closed);
}

TEST_F(ShapesTest, LoopedChainKeepsThingsInsideWhenCounterClockwise) {
  GameObject* pen = engine.world.CreateObject("Pen");
  // The face is on the left of the drawing direction. Going counter-clockwise, the bottom side
  // runs left to right and faces up into the pen. The loop flag joins the last point to the first,
  // so the first is not repeated, and the outline reports 4 points.
  pen->AddComponent<ChainCollider2D>()->SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, true);
  GameObject* ball = Ball("Ball", {0, 0}, 0.25f);
  Run(1);
  // The pen's floor at -2 plus the radius 0.25.
  EXPECT_NEAR(ball->transform().position().y, -1.75f, 0.03);
  auto outline = pen->GetComponent<ChainCollider2D>()->WorldOutlines();
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_TRUE(outline[0].closed);
  EXPECT_EQ(outline[0].points.size(), 4u);
}

struct BadShapeCase {
  const char* name;
  std::vector<Vec2> points;
};

class BadPolygonTest : public ShapesTest, public ::testing::WithParamInterface<BadShapeCase> {};

TEST_P(BadPolygonTest, IsLeftOutWithAMessageNamingTheObject) {
  GameObject* o = Box("Broken", {0, 0}, {1, 1});
  // The box comes with the helper that makes the object; it is switched off so that the polygon is
  // the only shape under test.
  o->GetComponent<BoxCollider2D>()->SetEnabled(false);
  auto* shape = o->AddComponent<PolygonCollider2D>();
  std::vector<std::string> logs;
  // The listener is added after the polygon component and just before SetPoints, so the count of
  // one below covers only what the bad points cause.
  engine.trace.AddListener([&logs](const nlohmann::ordered_json& e) {
    if (e.value("event", "") == "log") logs.push_back(e.value("text", ""));
  });
  shape->SetPoints(GetParam().points);
  EXPECT_TRUE(shape->WorldOutlines().empty());
  ASSERT_EQ(logs.size(), 1u);
  // rfind with position 0 matches only at the very start, which makes this a test for the prefix.
  EXPECT_EQ(logs[0].rfind("PolygonCollider2D on \"Broken\": ", 0), 0u) << logs[0];
  Run(0.2);  // the body goes on without it
  // The body started at y = 0, so any lower position shows that it still falls.
  EXPECT_LT(o->transform().position().y, 0);
}

// The two crossing cases differ in their signed area: in Crossing the halves cancel to 0, while
// CrossingWithArea keeps an area of 1, so a check for zero area alone would let it through. In
// TouchingItself the corner (2, 0) lies on the edge from (0, 0) to (4, 0).
INSTANTIATE_TEST_SUITE_P(Polygons, BadPolygonTest,
                         ::testing::Values(BadShapeCase{"TwoPoints", {{0, 0}, {1, 0}}},
                                           BadShapeCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}},
                                           BadShapeCase{"Repeated", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                           BadShapeCase{"Crossing", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
                                           // Crossing, yet with an area (its ears clip).
                                           BadShapeCase{"CrossingWithArea", {{0, 0}, {3, 0}, {0, 2}, {2, 2}}},
                                           // A corner on another edge.
                                           BadShapeCase{"TouchingItself", {{0, 0}, {4, 0}, {4, 3}, {2, 0}, {0, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik::testing
