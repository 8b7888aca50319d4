#pragma once
// Queries and settings of the running engine's 2D physics, for game code.
#include "engine/core/vector.h"

namespace vornik {

class Collider2D;

class Physics2D {
 public:
  /// Makes the two shapes pass through each other (or collide again) from the next
  /// step on; a contact they have now ends. Either being null does nothing. The
  /// setting lasts as long as both shapes exist.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
};

}  // namespace vornik
