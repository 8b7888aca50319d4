#pragma once
// The impact formulas of the force sensor.
#include "engine/core/vector.h"

namespace ombrix {

class Physics {
 public:
  /// mass × acceleration.
  static float CalculateForce(float mass, float acceleration);
  /// (|final| − |initial|) ÷ timeSpan: the change of speed, not of velocity, so a
  /// rebound at the same speed gives 0 and slowing down gives a negative value. A time
  /// span of 0 is not guarded against (the result is then infinite or NaN).
  static float CalculateAcceleration(vornik::Vec2 initial, vornik::Vec2 final, float timeSpan);
};

}  // namespace ombrix
