#pragma once
// Frees a motor-driven hinge for good: the first hit of the projectile (an object
// tagged "spit") on this object's body switches the hinge's motor off. Hits of
// anything else, however hard, change nothing.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vornik {

class HingeJoint2D;

class HidgeUnlock : public Component {
 public:
  Ref<HingeJoint2D> hidge;

  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace vornik
