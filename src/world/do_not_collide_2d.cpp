/*
 * Tells the physics engine once, at start, to ignore collisions between this object's collider and
 * the listed ones; later additions to colist are not picked up.
 */
#include "world/do_not_collide_2d.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(DoNotCollide2D, VORNIK_FIELD(colist));

void DoNotCollide2D::Start() {
  Collider2D* own = gameObject().GetComponent<Collider2D>();
  for (const Ref<Collider2D>& other : colist) Physics2D::IgnoreCollision(own, other.Get());
}

}  // namespace vornik
