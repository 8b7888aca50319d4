#pragma once
// What a contact callback is told about the contact that began or ended.
#include "engine/core/vector.h"

namespace vornik {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One point where two shapes touch, in world space.
struct ContactPoint2D {
  Vec2 point;
  /// Unit normal of the contact, pointing from the other shape towards the own one.
  Vec2 normal;
};

/// Delivered to every component of the two touching objects after the physics step.
/// Pointers are valid during the callback; the objects may be destroyed by it.
struct Collision2D {
  /// The other side's shape.
  Collider2D* collider = nullptr;
  /// The receiving side's own shape.
  Collider2D* otherCollider = nullptr;
  /// The body of the other shape; null when the other shape has no body of its own
  /// (a shape with no Rigidbody2D on itself or an ancestor).
  Rigidbody2D* rigidbody = nullptr;
  /// The other shape's object.
  GameObject* gameObject = nullptr;
  /// The other body's linear velocity minus the own body's, both taken before the
  /// impact was resolved: its magnitude is the closing speed.
  Vec2 relativeVelocity;
  /// The touching points (1 or 2; 0 for an ended contact).
  ContactPoint2D contacts[2];
  int contactCount = 0;

  /// The first contact point (the midpoint of the contacts when there are two).
  Vec2 point() const {
    if (contactCount == 2) return (contacts[0].point + contacts[1].point) * 0.5f;
    return contacts[0].point;
  }
};

}  // namespace vornik
