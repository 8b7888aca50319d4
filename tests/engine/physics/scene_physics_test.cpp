// Level files declare bodies, shapes, joints, masses and materials, and the scene's
// physics settings; mistakes in them are load errors naming the file and place.
#include "engine/scene/load_context.h"
#include "engine/physics/physics_fixture.h"
#include "support/temp_content.h"

namespace vornik::testing {
namespace {

// Builds scenes from JSON text and checks what the physics makes of them, both for a good level
// and for faulty ones. Each test puts its scenes into a temporary content folder, loads that
// content into the engine and then loads a scene by its index, in that order. The good level is
// checked twice: for its declared values right after loading, and for its joint and resting body
// after simulated time. The faulty scenes share one parameterised test that expects a ContentError
// and an empty physics world.
class ScenePhysicsTest : public PhysicsTest {
 protected:
  void Load(const std::string& scene) {
    content.AddScene(scene);
    engine.content.Load(content.str());
    engine.scenes.LoadSceneNow(0);
  }
  TempContent content;
};

// The pieces are placed so that they do not disturb each other. The ground is 1 high and centred
// at y = -0.5, so its top is y = 0. The lamp's anchor, (5, 3) plus (0, 1), falls on the hook's
// centre, and the lamp's tip at y = 3.5 stays clear of the hook's circle. The rail starts at x =
// 20, where the ground ends.
constexpr const char* kLevel = R"({"name": "Level", "settings": {"gravity": [0, -5], "velocityIterations": 10},
  "objects": [
    {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5]},
     "components": [{"type": "BoxCollider2D", "size": [40, 1], "friction": 0.8}]},
    {"name": "Hook", "transform": {"position": [5, 4]},
     "components": [{"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "CircleCollider2D", "radius": 0.1}]},
    {"name": "Lamp", "transform": {"position": [5, 3]},
     "components": [{"type": "Rigidbody2D", "mass": 3, "angularDamping": 0, "collisionDetection": "Continuous"},
                    {"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]], "restitution": 0.5},
                    {"type": "HingeJoint2D", "connectedBody": {"ref": "Hook"}, "anchor": [0, 1],
                     "useMotor": true, "motor": {"motorSpeed": 45, "maxMotorTorque": 500},
                     "useLimits": true, "limits": {"min": -10, "max": 20}}]},
    {"name": "Zone", "tag": "Left Bound", "transform": {"position": [-10, 0]},
     "components": [{"type": "BoxCollider2D", "size": [1, 10], "isTrigger": true}]},
    {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[20, 0], [25, 1], [30, 0]]},
                                    {"type": "ChainCollider2D", "points": [[40, 0], [45, 1], [50, 0]], "loop": false}]},
    {"name": "Crate", "transform": {"position": [0, 3]},
     "components": [{"type": "Rigidbody2D", "useAutoMass": true, "gravityScale": 2},
                    {"type": "BoxCollider2D", "size": [1, 1], "density": 4}]}
  ]})";

TEST_F(ScenePhysicsTest, LevelFileBuildsBodiesShapesAndJoints) {
  Load(kLevel);
  EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -5}));
  EXPECT_EQ(physics().velocityIterations(), 10);
  // The level sets only the velocity iterations, so the other count must keep its default.
  EXPECT_EQ(physics().positionIterations(), PhysicsWorld2D::kDefaultPositionIterations);

  GameObject* lamp = engine.world.Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  Rigidbody2D& rb = Body(lamp);
  EXPECT_FLOAT_EQ(rb.mass(), 3);
  EXPECT_EQ(rb.collisionDetection(), CollisionDetectionMode2D::Continuous);
  EXPECT_FLOAT_EQ(lamp->GetComponent<PolygonCollider2D>()->restitution(), 0.5f);
  auto* hinge = lamp->GetComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  // The reference by name must resolve to the very body of the hook, hence the comparison of
  // addresses.
  EXPECT_EQ(hinge->connectedBody(), &Body(engine.world.Find("Hook")));
  EXPECT_EQ(hinge->motor(), (JointMotor2D{45, 500}));
  EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{-10, 20}));
  EXPECT_TRUE(hinge->useMotor());
  EXPECT_TRUE(hinge->useLimits());

  // The joint's state and the resting place of the crate show only after stepping; the checks
  // above read values straight from the load.
  Run(1);
  EXPECT_TRUE(hinge->IsJoined());
  // At 45 a second the limit of 20 is reached in under half a second, so the one-second run ends
  // with the hinge held there.
  EXPECT_NEAR(hinge->jointAngle(), 20, 1.5);  // turned by the motor up to the limit
  EXPECT_NEAR(hinge->worldAnchor().y, 4, 0.02);

  GameObject* crate = engine.world.Find("Crate");
  // With useAutoMass the mass comes from the shape: area 1 × 1 times density 4.
  EXPECT_NEAR(Body(crate).mass(), 4, 1e-4);
  // Half the crate's height above the ground's top at 0. Gravity -5 with scale 2 pulls at 10, so
  // the fall of 2.5 takes about 0.7 s and fits into the run.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02);  // landed
  EXPECT_FLOAT_EQ(engine.world.Find("Ground")->GetComponent<BoxCollider2D>()->friction(), 0.8f);
  EXPECT_TRUE(engine.world.Find("Zone")->GetComponent<BoxCollider2D>()->isTrigger());
  EXPECT_TRUE(engine.world.Find("Rail")->GetComponent<EdgeCollider2D>()->IsSimulated());
  EXPECT_TRUE(engine.world.Find("Rail")->GetComponent<ChainCollider2D>()->IsSimulated());
}

TEST_F(ScenePhysicsTest, SettingsReturnToTheirDefaultsInTheNextScene) {
  content.AddScene(kLevel);
  // No settings block at all: values left over from the first scene would show up here.
  content.AddScene(R"({"name": "Plain", "objects": []})");
  engine.content.Load(content.str());
  engine.scenes.LoadSceneNow(0);
  engine.scenes.LoadSceneNow(1);
  EXPECT_EQ(Physics2D::gravity(), PhysicsWorld2D::kDefaultGravity);
  EXPECT_EQ(physics().velocityIterations(), PhysicsWorld2D::kDefaultVelocityIterations);
  EXPECT_EQ(physics().bodyCount(), 0u);  // the old scene's bodies went with it
}

struct BadSceneCase {
  const char* name;
  const char* scene;
  const char* message;  // part of the error text
};

// Only WithParamInterface is added, because the fixture already brings the test base class;
// TestWithParam would bring it a second time.
class BadSceneTest : public ScenePhysicsTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneTest, IsRefusedWithFileAndPlace) {
  const BadSceneCase& c = GetParam();
  content.AddScene(c.scene);
  // This stays outside the try block: the mistakes are expected to surface when the scene is
  // loaded, not when the content is.
  engine.content.Load(content.str());
  try {
    engine.scenes.LoadSceneNow(0);
    // FAIL returns from the test, so the body count below is checked only after a refusal.
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    std::string text = e.what();
    EXPECT_NE(text.find("scene0.json"), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  // In some cases a valid Rigidbody2D stands before the faulty joint, so zero also means that
  // nothing of a half-read scene stays behind.
  EXPECT_EQ(physics().bodyCount(), 0u);
}

// The expected texts are paths into the JSON with indices from 0: /objects/0/components/1 is the
// second component of the first object. In the last case object B exists but has no Rigidbody2D
// for the joint to connect to. The lambda turns each name into the test's suffix, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BadSceneTest,
    ::testing::Values(
        BadSceneCase{"Gravity", R"({"name": "S", "settings": {"gravity": [0]}, "objects": []})", "/settings/gravity"},
        BadSceneCase{"Iterations", R"({"name": "S", "settings": {"positionIterations": 0}, "objects": []})",
                     "/settings/positionIterations"},
        BadSceneCase{"BodyType",
                     R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}]})",
                     "/objects/0/components/0/bodyType: unknown value \"Floating\""},
        BadSceneCase{"MotorField",
                     R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Rigidbody2D"},
                       {"type": "HingeJoint2D", "motor": {"speed": 3}}]}]})",
                     "/objects/0/components/1/motor/speed: unknown field"},
        BadSceneCase{"ConnectedBody",
                     R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Rigidbody2D"},
                       {"type": "HingeJoint2D", "connectedBody": {"ref": "B"}}]}, {"name": "B"}]})",
                     "connectedBody"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik::testing
