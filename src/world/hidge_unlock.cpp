#include "world/hidge_unlock.h"

#include "engine/core/engine.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(HidgeUnlock, VORNIK_FIELD(hidge));

void HidgeUnlock::OnCollisionEnter2D(const Collision2D& collision) {
  // The tag of the body that hit, not of the shape: a projectile may carry its shape on
  // an untagged child.
  GameObject* hitter = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
  if (!hitter || !hitter->CompareTag("spit") || !hidge) return;
  if (!hidge->useMotor()) return;  // already free
  hidge->SetUseMotor(false);
  engine().trace.Emit("joint", {{"action", "motor-off"}, {"joint", hidge->gameObject().name}});
}

}  // namespace vornik
