// Contact and trigger callbacks: what they report, when they are delivered, who gets
// them, and what an earlier callback of the same step can take away.
#include <cmath>

#include <gmock/gmock.h>

#include "engine/physics/physics_fixture.h"

namespace vornik::testing {
namespace {

class ContactsTest : public PhysicsTest {};

struct FallCase {
  const char* name;
  float gravity;
  float gravityScale;
  float height;  // of the box's bottom above the ground
};

class FallingBoxTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallingBoxTest, RelativeSpeedIsTheClosingSpeedBeforeTheImpact) {
  const FallCase& c = GetParam();
  Physics2D::SetGravity({0, c.gravity});
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, c.height + 0.5f}, {1, 1});
  Body(box).SetGravityScale(c.gravityScale);
  Listen(box);
  Listen(ground);
  Run(3);

  auto boxNotes = NotesOf("Box");
  ASSERT_FALSE(boxNotes.empty());
  const ContactNote& hit = boxNotes.front();
  EXPECT_EQ(hit.kind, "enter");
  EXPECT_EQ(hit.other, "Ground");
  EXPECT_EQ(hit.otherBody, nullptr);  // the ground is a shape without a body
  // Released at time 0; the contact is found at the start of the step that ends at
  // hit.time, or within it (continuous collision), so the speed is g·t within a step.
  float g = std::fabs(c.gravity * c.gravityScale);
  float speed = hit.relativeVelocity.Magnitude();
  EXPECT_GE(speed, g * (static_cast<float>(hit.time) - kStep) - 1e-3f);
  EXPECT_LE(speed, g * static_cast<float>(hit.time) + 1e-3f);
  EXPECT_GT(speed, 0.9f * std::sqrt(2 * g * c.height));
  // Seen from the box, the ground comes up at it.
  EXPECT_GT(hit.relativeVelocity.y, 0);
  EXPECT_NEAR(hit.point.y, 0, 0.05);
  EXPECT_GE(hit.contactCount, 1);

  auto groundNotes = NotesOf("Ground");
  ASSERT_FALSE(groundNotes.empty());
  EXPECT_EQ(groundNotes.front().other, "Box");
  EXPECT_EQ(groundNotes.front().otherBody, &Body(box));
  EXPECT_FLOAT_EQ(groundNotes.front().relativeVelocity.y, -hit.relativeVelocity.y);
  // After the impact the box rests: what was reported was not a post-impact velocity.
  EXPECT_LT(Body(box).velocity().Magnitude(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Falls, FallingBoxTest,
                         ::testing::Values(FallCase{"Earth", -9.81f, 1, 5}, FallCase{"Strong", -20, 1, 2},
                                           FallCase{"HalfScale", -9.81f, 0.5f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, BodyCrossingAZoneEntersAndLeavesItWithoutBeingPushed) {
  Physics2D::SetGravity({0, 0});
  GameObject* zone = Box("Zone", {0, 0}, {1, 4}, false);
  zone->tag = "Right Bound";
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Listen(zone);
  GameObject* ball = Ball("Ball", {-3, 0}, 0.25f);
  Body(ball).SetVelocity({5, 0});
  Listen(ball);
  Run(2);

  std::vector<std::string> seen;
  for (auto& n : Contacts()) seen.push_back(n.receiver + " " + n.kind + " " + n.other);
  ASSERT_EQ(seen.size(), 4u) << ::testing::PrintToString(seen);
  // Both sides hear of the entry, then both of the exit (which side first is Box2D's
  // pair order).
  EXPECT_THAT(std::vector<std::string>(seen.begin(), seen.begin() + 2),
              ::testing::UnorderedElementsAre("Ball trigger-enter Zone", "Zone trigger-enter Ball"));
  EXPECT_THAT(std::vector<std::string>(seen.begin() + 2, seen.end()),
              ::testing::UnorderedElementsAre("Ball trigger-exit Zone", "Zone trigger-exit Ball"));
  EXPECT_EQ(NotesOf("Zone").front().otherBody, &Body(ball));
  EXPECT_EQ(NotesOf("Ball").front().otherBody, nullptr);
  // The edges meet after 2.25 / 5 = 0.45 s; Box2D reports the overlap in the step after
  // the one that made it, so the entry comes between 0.45 s and two steps later.
  EXPECT_NEAR(Contacts().front().time, 0.47, 0.025);
  EXPECT_FLOAT_EQ(Body(ball).velocity().x, 5);
  EXPECT_GT(ball->transform().position().x, 0.75f);
}

TEST_F(ContactsTest, IgnoredShapesPassThroughEachOtherSilently) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 1}, {1, 1});
  Listen(box);
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()));
  Run(1);
  EXPECT_TRUE(Contacts().empty());
  EXPECT_LT(box->transform().position().y, -2);
}

TEST_F(ContactsTest, IgnoringAPairThatTouchesEndsItsContact) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
  GameObject* other = Box("Other", {3, 0.5f}, {1, 1});
  Listen(box);
  Run(0.5);
  ASSERT_EQ(NotesOf("Box").size(), 1u);
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
  Run(0.5);
  auto notes = NotesOf("Box");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].kind, "exit");
  EXPECT_LT(box->transform().position().y, -0.5f);
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02);  // only the named pair
  // Collide again: a box that is still above the ground lands on it.
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>(), false);
  box->transform().SetPosition({0, 2, 0});
  Body(box).SetVelocity({0, 0});
  Run(1);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02);
}

int& SelfDestructCalls() {
  static int calls = 0;
  return calls;
}

/// Destroys its object on every contact it hears of.
class SelfDestruct : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D&) override {
    ++SelfDestructCalls();
    Destroy(&gameObject());
  }
};

/// Disables another component on the first contact.
class Disabler : public Component {
 public:
  Component* target = nullptr;
  void OnCollisionEnter2D(const Collision2D&) override {
    if (target) target->SetEnabled(false);
  }
};

TEST_F(ContactsTest, ObjectDestroyedByACallbackHearsNoMoreOfTheStep) {
  // The box lands on two tiles in the same step: two contacts begin together.
  Box("TileA", {-0.5f, -0.5f}, {1, 1}, false);
  Box("TileB", {0.5f, -0.5f}, {1, 1}, false);
  Listen(engine.world.Find("TileA"));
  Listen(engine.world.Find("TileB"));
  GameObject* box = Box("Box", {0, 2}, {1.5f, 0.5f});
  SelfDestructCalls() = 0;
  box->AddComponent<SelfDestruct>();
  Listen(box);  // after SelfDestruct: never hears a thing
  Run(2);
  EXPECT_EQ(SelfDestructCalls(), 1);
  EXPECT_EQ(engine.world.Find("Box"), nullptr);
  EXPECT_TRUE(NotesOf("Box").empty());
  // The tiles still heard of the box (it was alive until the end of the frame).
  EXPECT_EQ(NotesOf("TileA").size() + NotesOf("TileB").size(), 2u);
}

TEST_F(ContactsTest, ComponentDisabledByAnEarlierCallbackIsSkipped) {
  Ground();
  GameObject* box = Box("Box", {0, 1}, {1, 1});
  auto* disabler = box->AddComponent<Disabler>();
  disabler->target = Listen(box);
  Run(1);
  EXPECT_TRUE(NotesOf("Box").empty());
}

TEST_F(ContactsTest, InactiveAndDisabledReceiversHearNothing) {
  GameObject* ground = Ground();
  Listen(ground)->SetEnabled(false);
  GameObject* box = Box("Box", {0, 1}, {1, 1});
  Listen(box);
  Run(1);
  EXPECT_TRUE(NotesOf("Ground").empty());
  EXPECT_EQ(NotesOf("Box").size(), 1u);
}

TEST_F(ContactsTest, CompoundShapesReportToTheirObjectAndToTheBodysObject) {
  Ground();
  GameObject* cart = Box("Cart", {0, 2}, {2, 0.5f});
  GameObject* wheel = engine.world.CreateObject("Wheel", &cart->transform());
  wheel->transform().SetLocalPosition({0, -0.5f, 0});
  auto* shape = wheel->AddComponent<CircleCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), &Body(cart));
  Listen(cart);
  Listen(wheel);
  Run(1.5);
  // The wheel hangs below the cart, so it lands: both objects hear of it.
  auto wheelNotes = NotesOf("Wheel");
  auto cartNotes = NotesOf("Cart");
  ASSERT_FALSE(wheelNotes.empty());
  ASSERT_FALSE(cartNotes.empty());
  EXPECT_EQ(wheelNotes.front().other, "Ground");
  EXPECT_EQ(cartNotes.front().other, "Ground");
  // One body: the wheel's object follows the cart's pose.
  EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.05);
  EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.05);
}

TEST_F(ContactsTest, DeliveryOrderIsTheSameOnEveryRun) {
  auto run = [] {
    Engine e;
    e.logToStderr = false;
    Contacts().clear();
    GameObject* ground = e.world.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    ground->AddComponent<ContactListener>();
    for (int i = 0; i < 12; ++i) {
      GameObject* o = e.world.CreateObject("B" + std::to_string(i));
      o->transform().SetPosition({(i % 4) * 0.9f - 1.5f, 1 + (i / 4) * 1.1f + i * 0.01f, 0});
      o->transform().SetRotation(static_cast<float>(i * 7));
      o->AddComponent<Rigidbody2D>();
      o->AddComponent<BoxCollider2D>();
      o->AddComponent<ContactListener>();
    }
    for (int i = 0; i < 180; ++i) e.RunFrame(1.0 / 60);
    std::vector<std::string> order;
    for (auto& n : Contacts()) order.push_back(n.receiver + n.kind + n.other);
    return order;
  };
  auto first = run();
  EXPECT_GT(first.size(), 12u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace vornik::testing
