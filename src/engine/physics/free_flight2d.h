#pragma once
// The path of a dynamic body through empty space, stepped the way the world's step
// moves it: velocity first (gravity and the step's force, then linear damping), then
// position, with the same per-step translation limit, in the same single-precision
// order. While nothing touches the body, the positions equal the simulated ones up to
// rounding, so a prediction drawn from them lies on the real flight.
#include "engine/core/vector.h"

namespace vornik {

struct FreeFlight2D {
  /// The centre of mass, world units.
  Vec2 position;
  Vec2 velocity;
  float mass = 1;
  float gravityScale = 1;
  float linearDamping = 0;
  Vec2 gravity{0, -9.81f};

  /// Advances one physics step of `step` seconds; `force` acts over this step only,
  /// as Rigidbody2D::AddForce in force mode does for the step after it is added.
  void Step(float step, Vec2 force = {});
};

}  // namespace vornik
