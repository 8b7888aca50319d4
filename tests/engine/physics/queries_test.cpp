// What game code may ask the physics without changing it: the free flight of a body
// stepped as the world steps it, and the shapes that overlap a circle.
#include <algorithm>

#include "engine/physics/free_flight2d.h"
#include "engine/physics/physics_fixture.h"

namespace vornik::testing {
namespace {

class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, AFreeFlightStepsExactlyAsTheWorldMovesTheBody) {
  struct Case {
    float mass, gravityScale, linearDamping;
    Vec2 force, gravity;
  };
  for (const Case& c : {Case{1, 1, 0, {530, 530}, {0, -9.81f}}, Case{0.6f, 1.4f, 0.8f, {200, 900}, {0, -9.81f}},
                        Case{3, 0.5f, 2, {-4000, 100}, {1, -20}},
                        Case{1, 1, 0, {9000, 0}, {0, 0}}}) {  // fast enough for the per-step limit
    SCOPED_TRACE("mass " + std::to_string(c.mass) + " damping " + std::to_string(c.linearDamping));
    Physics2D::SetGravity(c.gravity);
    GameObject* ball = Ball("Ball", {-3, 2}, 0.25f);
    Rigidbody2D& body = Body(ball);
    body.SetMass(c.mass);
    body.SetGravityScale(c.gravityScale);
    body.SetLinearDamping(c.linearDamping);
    FreeFlight2D flight{body.position(), {}, c.mass, c.gravityScale, c.linearDamping, c.gravity};
    body.AddForce(c.force);
    for (int k = 1; k <= 120; ++k) {
      physics().FixedStep(kStep);  // one world step, whatever the frame clock does
      flight.Step(kStep, k == 1 ? c.force : Vec2{});
      ASSERT_EQ(body.position(), flight.position) << "step " << k;
      ASSERT_EQ(body.velocity(), flight.velocity) << "step " << k;
    }
    engine.world.Destroy(ball);
    Steps(1);
  }
}

TEST_F(QueriesTest, OverlapCircleFindsEachTouchedShapeOnceAndTriggersOnlyWhenAsked) {
  Ground();
  GameObject* crate = Box("Crate", {2, 0.5f}, {1, 1});
  GameObject* zone = Box("Zone", {0, 3}, {10, 2}, false);
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Steps(1);
  auto names = [](const std::vector<Collider2D*>& found) {
    std::vector<std::string> out;
    for (Collider2D* c : found) out.push_back(c->gameObject().name);
    std::sort(out.begin(), out.end());
    return out;
  };
  struct Case {
    Vec2 centre;
    float radius;
    bool withTriggers;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{{2, 0.5f}, 0.2f, false, {"Crate"}},          // inside
                        Case{{1.2f, 0.35f}, 0.4f, false, {"Crate", "Ground"}},  // beside the crate on the ground
                        Case{{0.5f, 0.5f}, 0.4f, false, {}},                   // a gap to the crate and the floor
                        Case{{0, 2.5f}, 0.6f, false, {}},
                        Case{{0, 2.5f}, 0.6f, true, {"Zone"}}}) {
    SCOPED_TRACE("at " + std::to_string(c.centre.x) + ", " + std::to_string(c.centre.y));
    std::vector<Collider2D*> found;
    Physics2D::OverlapCircle(c.centre, c.radius, found, c.withTriggers);
    EXPECT_EQ(names(found), c.expected);
  }
  // The query moves nothing and wakes nothing.
  const Vec2 before = Body(crate).position();
  std::vector<Collider2D*> found;
  Physics2D::OverlapCircle({2, 0.5f}, 3, found, true);
  EXPECT_EQ(Body(crate).position(), before);
}

}  // namespace
}  // namespace vornik::testing
