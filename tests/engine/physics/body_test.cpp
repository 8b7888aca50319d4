// Bodies: forces, mass, run-time type changes, the Transform kept in step both ways,
// activation and destruction, and continuous collision for fast bodies.
#include <cmath>

#include "engine/physics/physics_fixture.h"

namespace vornik::testing {
namespace {

class BodyTest : public PhysicsTest {};

struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float mass;
  Vec2 force;
  Vec2 velocityAfterOneStep;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
  const ForceCase& c = GetParam();
  Physics2D::SetGravity({0, 0});
  GameObject* box = Box("Box", {0, 0}, {1, 1});
  Rigidbody2D& rb = Body(box);
  rb.SetMass(c.mass);
  rb.AddForce(c.force, c.mode);
  if (c.mode == ForceMode2D::Impulse) {
    // An impulse changes the velocity at once.
    EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep.x, 1e-5);
  } else {
    EXPECT_EQ(rb.velocity(), Vec2{});
  }
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep.x, 1e-5);
  EXPECT_NEAR(rb.velocity().y, c.velocityAfterOneStep.y, 1e-5);
  // Either way the push is over: the next step keeps the velocity.
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep.x, 1e-5);
}

// Force: Δv = F / m · step (0.02 s). Impulse: Δv = J / m.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode2D::Force, 2, {10, 0}, {0.1f, 0}},
                      ForceCase{"ForceHeavy", ForceMode2D::Force, 8, {40, -20}, {0.1f, -0.05f}},
                      ForceCase{"Impulse", ForceMode2D::Impulse, 2, {10, 0}, {5, 0}},
                      ForceCase{"ImpulseHeavy", ForceMode2D::Impulse, 8, {40, -20}, {5, -2.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, MassIsSetExplicitlyOrComesFromTheShapes) {
  GameObject* box = Box("Box", {0, 0}, {2, 1});
  auto* shape = box->GetComponent<BoxCollider2D>();
  shape->SetDensity(3);
  Rigidbody2D& rb = Body(box);
  EXPECT_FLOAT_EQ(rb.mass(), 1);  // the default, whatever the density
  rb.SetMass(5);
  EXPECT_FLOAT_EQ(rb.mass(), 5);
  EXPECT_NEAR(rb.inertia(), 5 * (4 + 1) / 12.0f, 1e-3);  // a solid 2 × 1 box
  rb.SetUseAutoMass(true);
  EXPECT_NEAR(rb.mass(), 6, 1e-4);  // area 2 × density 3
  rb.SetUseAutoMass(false);
  rb.SetFreezeRotation(true);
  EXPECT_FLOAT_EQ(rb.mass(), 5);  // kept through Box2D's own mass reset
}

TEST_F(BodyTest, TypeChangesAtRunTime) {
  GameObject* box = Box("Box", {0, 5}, {1, 1}, true, RigidbodyType2D::Static);
  Run(0.5);
  EXPECT_FLOAT_EQ(box->transform().position().y, 5);
  Body(box).SetBodyType(RigidbodyType2D::Dynamic);
  Run(0.5);
  EXPECT_LT(box->transform().position().y, 4);
  Body(box).SetBodyType(RigidbodyType2D::Kinematic);
  Body(box).SetVelocity({1, 0});
  float y = box->transform().position().y;
  Run(1);
  EXPECT_FLOAT_EQ(box->transform().position().y, y);  // no gravity on a kinematic body
  EXPECT_NEAR(box->transform().position().x, 1, 0.03);
}

TEST_F(BodyTest, TransformFollowsTheBodyAndGameCodeMovesTheBody) {
  Ground();
  GameObject* box = Box("Box", {0, 3}, {1, 1});
  box->transform().SetRotation(30);
  Run(0.3);
  EXPECT_LT(box->transform().position().y, 3);
  EXPECT_FLOAT_EQ(box->transform().position().y, Body(box).position().y);
  // Game code places it elsewhere: the body goes there before the next step.
  box->transform().SetPosition({10, 6, 2});
  Steps(1);
  EXPECT_NEAR(Body(box).position().x, 10, 1e-4);
  EXPECT_LT(Body(box).position().y, 6);
  EXPECT_FLOAT_EQ(box->transform().position().z, 2);  // depth is the Transform's own
  Run(3);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02);
}

TEST_F(BodyTest, SleepingBodiesLeaveTheirTransformsAlone) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
  Run(3);
  ASSERT_TRUE(Body(box).IsSleeping());
  unsigned changes = box->transform().changeCount();
  Run(0.5);
  EXPECT_EQ(box->transform().changeCount(), changes);
  // Game code placing a sleeping body moves it and wakes it.
  box->transform().SetPosition({4, 3, 0});
  Steps(1);
  EXPECT_FALSE(Body(box).IsSleeping());
  EXPECT_NEAR(Body(box).position().x, 4, 1e-4);
  EXPECT_LT(Body(box).position().y, 3);
}

TEST_F(BodyTest, ShapeMadeBeforeItsBodyMovesOverToIt) {
  GameObject* box = engine.world.CreateObject("Box");
  box->transform().SetPosition({0, 5, 0});
  auto* shape = box->AddComponent<BoxCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);  // static until a body comes
  auto* rb = box->AddComponent<Rigidbody2D>();
  EXPECT_EQ(shape->attachedRigidbody(), rb);
  EXPECT_EQ(physics().bodyCount(), 1u);  // the static carrier went
  Run(0.5);
  EXPECT_LT(box->transform().position().y, 4);
}

TEST_F(BodyTest, ChildBodyFollowsItsParentUntilItMovesByItself) {
  // A crate with a side panel: the panel's own body is kinematic and rides along.
  Physics2D::SetGravity({0, 0});
  GameObject* crate = Box("Crate", {0, 0}, {1, 1});
  GameObject* panel = engine.world.CreateObject("Panel", &crate->transform());
  panel->transform().SetLocalPosition({-0.8f, 0, 0});  // trailing behind
  panel->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  panel->AddComponent<BoxCollider2D>()->SetSize({0.1f, 1});
  Body(crate).SetVelocity({2, 0});
  Run(1);
  EXPECT_NEAR(crate->transform().position().x, 2, 0.05);
  EXPECT_NEAR(panel->transform().position().x, 1.2f, 0.06);
  EXPECT_NEAR(Body(panel).position().x, panel->transform().position().x, 0.05);
  // Made dynamic and pushed away, it keeps its own pose while its parent moves on.
  Body(panel).SetBodyType(RigidbodyType2D::Dynamic);
  Body(panel).SetVelocity({0, 3});
  Run(1);
  EXPECT_NEAR(panel->transform().position().y, 3, 0.05);
  EXPECT_NEAR(Body(panel).position().y, 3, 0.05);
  EXPECT_NEAR(panel->transform().position().x, 1.2f, 0.06);  // no longer carried
  EXPECT_NEAR(crate->transform().position().x, 4, 0.1);
  EXPECT_LT(std::fabs(crate->transform().position().y), 0.05f);
}

TEST_F(BodyTest, InactiveObjectLeavesTheSimulationAndComesBack) {
  Ground();
  GameObject* plank = Box("Plank", {0, 1}, {4, 0.2f}, true, RigidbodyType2D::Static);
  GameObject* box = Box("Box", {0, 2}, {1, 1});
  Run(1);
  EXPECT_NEAR(box->transform().position().y, 1.6f, 0.02);  // on the plank
  plank->SetActive(false);
  EXPECT_FALSE(Body(plank).IsSimulated());
  Run(1);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02);  // fell to the ground
  box->transform().SetPosition({0, 2, 0});
  plank->SetActive(true);
  Run(1);
  EXPECT_NEAR(box->transform().position().y, 1.6f, 0.02);
}

TEST_F(BodyTest, ShapesOfADestroyedBodyBecomeStatic) {
  GameObject* box = Box("Box", {0, 5}, {1, 1});
  Destroy(&Body(box));
  Run(0.5);
  auto* shape = box->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_TRUE(shape->IsSimulated());
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(box->transform().position().y, 5);
  // …and still stop what falls on them.
  GameObject* ball = Ball("Ball", {0, 7}, 0.25f);
  Run(1.5);
  EXPECT_NEAR(ball->transform().position().y, 5.75f, 0.03);
}

TEST_F(BodyTest, DestroyedObjectsTakeTheirBodiesWithThem) {
  size_t before = physics().bodyCount();
  GameObject* box = Box("Box", {0, 0}, {1, 1});
  GameObject* wall = Box("Wall", {3, 0}, {1, 1}, false);
  EXPECT_EQ(physics().bodyCount(), before + 2);
  Destroy(box);
  Destroy(wall);
  Run(0.1);
  EXPECT_EQ(physics().bodyCount(), before);
}

struct TunnelCase {
  const char* name;
  RigidbodyType2D plankType;
  float speed;
};

class FastBodyTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBodyTest, SmallFastBodyDoesNotPassThroughAThinPlank) {
  const TunnelCase& c = GetParam();
  Physics2D::SetGravity({0, 0});
  GameObject* plank = Box("Plank", {5, 0}, {0.1f, 4}, true, c.plankType);
  Body(plank).SetMass(50);
  GameObject* shot = Ball("Shot", {0, 0}, 0.05f);
  Body(shot).SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  Body(shot).SetMass(0.1f);
  Body(shot).SetVelocity({c.speed, 0});
  Listen(shot);
  float maxX = 0;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    maxX = std::max(maxX, shot->transform().position().x);
  }
  EXPECT_LT(maxX, plank->transform().position().x) << "the shot passed the plank";
  ASSERT_FALSE(NotesOf("Shot").empty());
  EXPECT_EQ(NotesOf("Shot").front().other, "Plank");
  EXPECT_GT(NotesOf("Shot").front().relativeVelocity.Magnitude(), 0.9f * c.speed);
}

// 95 units/s moves the shot 1.9 units per 0.02 s step, nineteen planks' widths.
INSTANTIATE_TEST_SUITE_P(Planks, FastBodyTest,
                         ::testing::Values(TunnelCase{"Static", RigidbodyType2D::Static, 95},
                                           TunnelCase{"Dynamic", RigidbodyType2D::Dynamic, 95},
                                           TunnelCase{"Kinematic", RigidbodyType2D::Kinematic, 95}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik::testing
