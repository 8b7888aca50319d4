// The scripted joints and contact filters of particular levels: a hinge motor that only
// the projectile releases, a bridge that only its target breaks, shapes that pass
// through the shapes they list.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "world/do_not_collide_2d.h"
#include "world/hidge_unlock.h"
#include "world/level15_broke_bridge.h"

namespace vornik::testing {
namespace {

class ScriptedJointTest : public PhysicsTest {
 protected:
  ScriptedJointTest() {
    engine.trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] == "joint") joints.push_back(e["action"].get<std::string>() + " " + e["joint"].get<std::string>());
    });
  }
  /// A ball tagged `tag` dropped from (x, y).
  GameObject* Drop(const std::string& name, const std::string& tag, Vec2 at) {
    GameObject* o = Ball(name, at, 0.2f);
    o->tag = tag;
    return o;
  }
  std::vector<std::string> joints;
};

TEST_F(ScriptedJointTest, OnlyTheProjectileSwitchesTheHingeMotorOff) {
  // The tag that counts is the hitting body's; `shapeTag`, when set, puts the ball's
  // shape on a child object with that tag.
  struct Case {
    const char* tag;
    const char* shapeTag;
    bool released;
  } cases[] = {{"Untagged", nullptr, false},      {"Ground", nullptr, false}, {"level15_target", nullptr, false},
               {"spit", nullptr, true},           {"spit", "Untagged", true}, {"Untagged", "spit", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.shapeTag ? std::string(" with a shape tagged ") + c.shapeTag : ""));
    joints.clear();
    // An arm hinged to the world at its left end, held level by its motor.
    GameObject* arm = Box("Arm", {1, 0}, {2, 0.2f});
    Body(arm).SetMass(10);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    hinge->SetMotor({0, 1e6f});
    hinge->SetUseMotor(true);
    arm->AddComponent<HidgeUnlock>()->hidge = hinge;
    // A heavy, fast hit near the free end.
    GameObject* ball = c.shapeTag ? engine.world.CreateObject("Ball") : Drop("Ball", c.tag, {1.8f, 6});
    if (c.shapeTag) {
      ball->tag = c.tag;
      ball->transform().SetPosition({1.8f, 6, 0});
      ball->AddComponent<Rigidbody2D>();
      GameObject* shape = engine.world.CreateObject("Shape");
      shape->tag = c.shapeTag;
      shape->transform().SetParent(&ball->transform(), false);
      shape->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    }
    Body(ball).SetMass(5);
    Run(2);
    EXPECT_EQ(hinge->useMotor(), !c.released);
    if (c.released) {
      EXPECT_LT(arm->transform().rotation(), -30) << "swings down freely";
      EXPECT_EQ(joints, (std::vector<std::string>{"motor-off Arm"})) << "once, however often it is hit";
    } else {
      EXPECT_GT(arm->transform().rotation(), -10) << "held by its motor, give or take the give of the hit";
      EXPECT_TRUE(joints.empty());
    }
    Destroy(arm);
    Destroy(ball);
    Steps(1);
  }
}

TEST_F(ScriptedJointTest, OnlyTheTargetBreaksTheBridgeAndOnlyOnce) {
  // A deck hinged to the world, and a trigger zone under the drop points.
  GameObject* deck = Box("Deck", {10, 0}, {2, 0.2f});
  auto* joint = deck->AddComponent<HingeJoint2D>();
  joint->SetAnchor({-1, 0});
  joint->SetMotor({0, 1e6f});
  joint->SetUseMotor(true);
  GameObject* zone = Box("Zone", {0, 0}, {6, 1}, false);
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  zone->AddComponent<level15_broke_bridge>()->jointToBroke = joint;

  Drop("Stone", "Untagged", {-2, 2});
  Drop("Spit", "spit", {0, 2});
  Run(1.5);
  EXPECT_TRUE(joint->enabled());
  EXPECT_TRUE(joint->IsJoined());
  Drop("Target", "level15_target", {1, 2});
  Run(1.5);
  EXPECT_FALSE(joint->enabled());
  EXPECT_LT(deck->transform().position().y, -2) << "the released deck falls";
  Drop("Second target", "level15_target", {2, 2});
  Run(1.5);
  EXPECT_EQ(joints, (std::vector<std::string>{"disabled Deck"}));
}

TEST_F(ScriptedJointTest, ShapesPassThroughTheShapesTheyListOnly) {
  struct Case {
    const char* what;
    bool listsTheShelf;
    bool listsAnother;
    bool fallsThrough;
  } cases[] = {{"an empty list", false, false, false},
               {"another shape listed", false, true, false},
               {"the shelf listed", true, false, true},
               {"the shelf among others", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* shelf = Box("Shelf", {0, 0}, {4, 0.2f}, false);
    GameObject* other = Box("Other", {10, 0}, {1, 1}, false);
    GameObject* crate = Box("Crate", {0, 2}, {1, 1});
    auto* filter = crate->AddComponent<DoNotCollide2D>();
    if (c.listsAnother) filter->colist.push_back(other->GetComponent<Collider2D>());
    if (c.listsTheShelf) filter->colist.push_back(shelf->GetComponent<Collider2D>());
    Run(1.5);
    if (c.fallsThrough) EXPECT_LT(crate->transform().position().y, -2);
    else EXPECT_NEAR(crate->transform().position().y, 0.6f, 0.05f) << "rests on the shelf";
    for (GameObject* o : {shelf, other, crate}) Destroy(o);
    Steps(1);
  }
}

}  // namespace
}  // namespace vornik::testing
