#pragma once
// The physics world's record of one Box2D body and the object it moves. Internal to
// the physics files.
#include <cstddef>
#include <vector>

#include <box2d/box2d.h>

namespace vornik {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct BodyLink {
  b2Body* body = nullptr;
  GameObject* owner = nullptr;
  /// The component that owns the body; null for the static body that carries the
  /// shapes of an object without a Rigidbody2D on itself or an ancestor.
  Rigidbody2D* rigidbody = nullptr;
  /// The shapes built into this body.
  std::vector<Collider2D*> colliders;
  /// The owner's Transform as last synchronised: the parent and the sum of the change
  /// counts along the parent chain. A difference means game code moved the object.
  const Transform* parent = nullptr;
  unsigned stamp = 0;
  int depth = 0;
  size_t index = 0;  // position in the world's list
};

inline Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

constexpr float kB2Deg2Rad = 0.017453292519943295f;
constexpr float kB2Rad2Deg = 57.29577951308232f;

}  // namespace vornik
