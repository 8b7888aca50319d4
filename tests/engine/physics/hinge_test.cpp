// Hinge joints: the motor and its flag, limits, and the enabled flag that removes the
// constraint and makes it again.
#include <cmath>

#include "engine/physics/physics_fixture.h"

namespace vornik::testing {
namespace {

// The arm pointer is null until Arm has run, so a test calls Arm before it looks at the body.
class HingeTest : public PhysicsTest {
 protected:
  /// A 2 × 0.2 arm from the world pivot at the origin to x = 2, hinged to the world.
  HingeJoint2D* Arm(bool useMotor, float motorSpeed) {
    arm = Box("Arm", {1, 0}, {2, 0.2f});
    // Without damping, only gravity, the motor and the limits shape the swing.
    Body(arm).SetAngularDamping(0);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    // Local to the box, whose centre is at x = 1, so the pivot lands on the world origin.
    hinge->SetAnchor({-1, 0});
    hinge->SetMotor({motorSpeed, 1000});
    hinge->SetUseMotor(useMotor);
    return hinge;
  }
  GameObject* arm = nullptr;
};

struct MotorCase {
  const char* name;
  bool useMotor;
  float motorSpeed;
  float expectedAngularVelocity;  // after 1 s, degrees per second (NAN: swinging)
};

// The "Off" case still sets a speed of 90, to show that the flag and not the speed decides whether
// the motor runs.
class MotorTest : public HingeTest, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(MotorTest, ArmAfterOneSecond) {
  const MotorCase& c = GetParam();
  HingeJoint2D* hinge = Arm(c.useMotor, c.motorSpeed);
  Run(1);
  ASSERT_TRUE(hinge->IsJoined());
  // The pivot holds whatever the motor does.
  EXPECT_NEAR(hinge->worldAnchor().x, 0, 0.01);
  EXPECT_NEAR(hinge->worldAnchor().y, 0, 0.01);
  // NAN equals nothing, itself included, so the swinging case needs isnan and its own check.
  if (std::isnan(c.expectedAngularVelocity)) {
    EXPECT_LT(arm->transform().rotation(), -30);  // fell freely under gravity
  } else {
    EXPECT_NEAR(Body(arm).angularVelocity(), c.expectedAngularVelocity, 0.5);
    // The other side of the hinge is the fixed world, so the joint's speed is the body's own.
    EXPECT_NEAR(hinge->jointSpeed(), c.expectedAngularVelocity, 0.5);
    // Degrees per second times the one second run: 90 must end between 87 and 93.
    EXPECT_NEAR(arm->transform().rotation(), c.expectedAngularVelocity * 1, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Motors, MotorTest,
                         ::testing::Values(MotorCase{"Holding", true, 0, 0}, MotorCase{"Turning", true, 90, 90},
                                           MotorCase{"Backwards", true, -45, -45},
                                           MotorCase{"Off", false, 90, NAN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HingeTest, MotorSwitchedOffLetsTheArmSwing) {
  // A running motor with target speed 0 acts as a brake and holds the arm level against gravity.
  HingeJoint2D* hinge = Arm(true, 0);
  Run(0.5);
  EXPECT_NEAR(arm->transform().rotation(), 0, 0.5);
  hinge->SetUseMotor(false);
  EXPECT_FALSE(hinge->useMotor());
  Run(0.5);
  EXPECT_LT(arm->transform().rotation(), -20);
}

TEST_F(HingeTest, LimitsStopTheSwing) {
  HingeJoint2D* hinge = Arm(false, 0);
  hinge->SetLimits({-30, 30});
  hinge->SetUseLimits(true);
  Run(2);
  // The arm starts level at angle 0 and falls clockwise, so it comes to rest on the lower limit.
  EXPECT_NEAR(hinge->jointAngle(), -30, 1.5);
  EXPECT_NEAR(arm->transform().rotation(), -30, 1.5);
}

TEST_F(HingeTest, DisabledHingeReleasesItsBodiesAndEnablingHoldsThemAgain) {
  GameObject* hook = Box("Hook", {0, 0}, {0.2f, 0.2f}, true, RigidbodyType2D::Static);
  GameObject* weight = Box("Weight", {0, -1}, {1, 1});
  auto* hinge = weight->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(&Body(hook));
  // One unit above the weight's centre at y = -1, which is the hook's centre; hence the connected
  // anchor of 0 below.
  hinge->SetAnchor({0, 1});
  Run(1);
  ASSERT_TRUE(hinge->IsJoined());
  EXPECT_NEAR(weight->transform().position().y, -1, 0.02);
  EXPECT_NEAR(hinge->connectedAnchor().y, 0, 1e-4);  // derived from the anchor

  hinge->SetEnabled(false);
  EXPECT_FALSE(hinge->IsJoined());
  Run(0.5);
  float fallen = weight->transform().position().y;
  EXPECT_LT(fallen, -2);  // about g·t²/2 = 1.2 below

  hinge->SetEnabled(true);
  Run(0.5);
  EXPECT_TRUE(hinge->IsJoined());
  // Near the fallen height means neither falling on nor pulled back up to the hook. Unheld, it
  // would drop over 3 units more in this half second.
  EXPECT_NEAR(weight->transform().position().y, fallen, 0.2);  // held where it was
}

TEST_F(HingeTest, HingeGoesWithItsConnectedBody) {
  GameObject* hook = Box("Hook", {0, 0}, {0.2f, 0.2f}, true, RigidbodyType2D::Static);
  GameObject* weight = Box("Weight", {0, -1}, {1, 1});
  auto* hinge = weight->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(&Body(hook));
  hinge->SetAnchor({0, 1});
  Run(0.5);
  // Losing the connected body must free the weight, not leave it pinned to the world at the old
  // pivot.
  Destroy(hook);
  Run(0.5);
  EXPECT_FALSE(hinge->IsJoined());
  EXPECT_LT(weight->transform().position().y, -1.5f);
}

TEST_F(HingeTest, HingeWaitsForAConnectedBodyMadeLater) {
  GameObject* weight = Box("Weight", {0, -1}, {1, 1});
  auto* hinge = weight->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({0, 1});
  GameObject* hook = Box("Hook", {0, 0}, {0.2f, 0.2f}, true, RigidbodyType2D::Static);
  // The hinge existed before the hook did, but no frame has run yet, so the weight is still at its
  // starting place when the two are joined.
  hinge->SetConnectedBody(&Body(hook));
  Run(1);
  EXPECT_TRUE(hinge->IsJoined());
  EXPECT_NEAR(weight->transform().position().y, -1, 0.02);
}

}  // namespace
}  // namespace vornik::testing
