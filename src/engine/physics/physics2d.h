#pragma once
// Queries and settings of the running engine's 2D physics, for game code.
#include <vector>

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

  /// Appends to `out` every shape that overlaps the circle in the poses of the last
  /// step, each once, in no fixed order; trigger zones only when `withTriggers`.
  /// Reads the world and changes nothing in it.
  static void OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out, bool withTriggers = false);

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
};

}  // namespace vornik
