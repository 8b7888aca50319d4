/*
 * Plain arithmetic without state: mass times acceleration, and the change of speed per unit of
 * time.
 */
#include "math/physics.h"

namespace ombrix {

float Physics::CalculateForce(float mass, float acceleration) { return mass * acceleration; }

float Physics::CalculateAcceleration(vornik::Vec2 initial, vornik::Vec2 final, float timeSpan) {
  return (final.Magnitude() - initial.Magnitude()) / timeSpan;
}

}  // namespace ombrix
