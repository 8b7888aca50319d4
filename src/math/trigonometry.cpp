/*
 * Converts between vectors and angles in degrees.
 */
#include "math/trigonometry.h"

#include "engine/core/maths.h"

namespace ombrix {

float Trigonometry::GetAngle(vornik::Vec2 target, vornik::Vec2 origin) {
  // Only the offset counts: from (1, 1) to (1, 3) it is (0, 2), giving 90.
  return Atan2(target.y - origin.y, target.x - origin.x) * kRad2Deg;
}

vornik::Vec2 Trigonometry::toDirection(float degrees) {
  return {Cos(degrees * kDeg2Rad), Sin(degrees * kDeg2Rad)};
}

float Trigonometry::toRotation(vornik::Vec2 vec) { return Atan2(vec.y, vec.x) * kRad2Deg; }

}  // namespace ombrix
