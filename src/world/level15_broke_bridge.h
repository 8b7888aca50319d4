#pragma once
// A bridge that breaks under its target: when an object tagged "level15_target"
// enters this object's trigger zone, the hinge jointToBroke is disabled and the bodies
// it held together come apart. Other objects in the zone change nothing.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vornik {

class HingeJoint2D;

class level15_broke_bridge : public Component {
 public:
  Ref<HingeJoint2D> jointToBroke;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vornik
