/*
 * Disables the configured hinge when a suitably tagged object enters the trigger, and emits a
 * trace event for it.
 */
#include "world/level15_broke_bridge.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(level15_broke_bridge, VORNIK_FIELD(jointToBroke));

void level15_broke_bridge::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("level15_target") || !jointToBroke) return;
  // A second entry finds the hinge disabled and stops here, so one break is not traced twice.
  if (!jointToBroke->enabled()) return;  // already broken
  jointToBroke->SetEnabled(false);
  engine().trace.Emit("joint", {{"action", "disabled"}, {"joint", jointToBroke->gameObject().name}});
}

}  // namespace vornik
