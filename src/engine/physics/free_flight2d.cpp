/*
 * Integrates one body in place by semi-implicit Euler, each call starting from the position and
 * velocity the last one left.
 */
#include "engine/physics/free_flight2d.h"

#include <cmath>

#include <box2d/box2d.h>

namespace vornik {

void FreeFlight2D::Step(float step, Vec2 force) {
  // b2Island::Solve, for one dynamic body without contacts.
  const float invMass = mass > 0 ? 1.0f / mass : 0.0f;
  const float weight = gravityScale * mass;
  const float k = step * invMass;
  velocity.x += k * (weight * gravity.x + force.x);
  velocity.y += k * (weight * gravity.y + force.y);
  // Dividing keeps the factor positive however large the damping: step 0.02 with damping 5 gives 1
  // / 1.1, about 0.91.
  const float damping = 1.0f / (1.0f + step * linearDamping);
  velocity.x *= damping;
  velocity.y *= damping;
  const float tx = step * velocity.x, ty = step * velocity.y;
  const float travelled = tx * tx + ty * ty;
  // The cap shortens the stored velocity itself, so later steps start slower too.
  if (travelled > b2_maxTranslationSquared) {
    const float ratio = b2_maxTranslation / std::sqrt(travelled);
    velocity.x *= ratio;
    velocity.y *= ratio;
  }
  position.x += step * velocity.x;
  position.y += step * velocity.y;
}

}  // namespace vornik
