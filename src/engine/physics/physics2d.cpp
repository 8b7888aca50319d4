/*
 * Exempts pairs of colliders from touching, finds the colliders a circle overlaps, and passes
 * gravity through to the current world. An ignored pair is recorded on both colliders, so either
 * one can be asked about it. The overlap search has two stages: a coarse bounding box query, then
 * an exact test of the fixtures it reports.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/body_link.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world2d.h"

namespace vornik {

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  // A call that asks for the present state ends here, so repeats add no second entry and cause no
  // refiltering.
  if (!a || !b || a == b || a->IsIgnoring(*b) == ignore) return;
  if (ignore) {
    a->ignored_.push_back(b);
    b->ignored_.push_back(a);
  } else {
    std::erase(a->ignored_, b);
    std::erase(b->ignored_, a);
  }
  // Box2D asks the filter again for the pair's contact (ending it) or finds the pair anew.
  for (b2Fixture* f : a->fixtures_) f->Refilter();
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return a && b && a->IsIgnoring(*b); }

void Physics2D::OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out, bool withTriggers) {
  struct Query : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    std::vector<Collider2D*>* out = nullptr;
    size_t from = 0;
    bool withTriggers = false;
    bool ReportFixture(b2Fixture* fixture) override {
      if (fixture->IsSensor() && !withTriggers) return true;
      Collider2D* collider = ColliderOf(fixture);
      // A collider may own several fixtures but is added once. The search starts at `from`: with 3
      // colliders already in the list it starts at index 3, so one of those can be appended again.
      if (!collider || std::find(out->begin() + from, out->end(), collider) != out->end()) return true;
      const b2Shape* shape = fixture->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child)
        if (b2TestOverlap(&circle, 0, shape, child, at, fixture->GetBody()->GetTransform())) {
          out->push_back(collider);
          break;
        }
      return true;
    }
  } query;
  query.circle.m_radius = radius;
  query.at.Set(b2Vec2(centre.x, centre.y), 0);
  query.out = &out;
  query.from = out.size();
  query.withTriggers = withTriggers;
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  PhysicsWorld2D::Current().b2().QueryAABB(&query, box);
}

Vec2 Physics2D::gravity() { return PhysicsWorld2D::Current().gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { PhysicsWorld2D::Current().SetGravity(gravity); }

}  // namespace vornik
