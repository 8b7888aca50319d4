#pragma once
// Angle helpers of the launcher's aim. Angles are in degrees; everything is computed
// in single precision with the one maths of every build (maths.h).
#include "engine/core/vector.h"

namespace ombrix {

class Trigonometry {
 public:
  static constexpr float kRad2Deg = 57.29578f;
  static constexpr float kDeg2Rad = 0.017453292f;

  /// The direction from `origin` to `target`, in degrees (−180 to 180).
  static float GetAngle(vornik::Vec2 target, vornik::Vec2 origin);
  /// The unit vector (cos, sin) of an angle in degrees.
  static vornik::Vec2 toDirection(float degrees);
  /// The direction of `vec`, in degrees.
  static float toRotation(vornik::Vec2 vec);
};

}  // namespace ombrix
