#include "engine/physics/physics2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world2d.h"

namespace vornik {

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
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

Vec2 Physics2D::gravity() { return PhysicsWorld2D::Current().gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { PhysicsWorld2D::Current().SetGravity(gravity); }

}  // namespace vornik
