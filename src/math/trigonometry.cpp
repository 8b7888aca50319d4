/*
 * Turns vectors into angles and back; atan2 takes y first, so (0, 1) gives 90 and a zero
 * difference gives 0.
 */
#include "math/trigonometry.h"

#include <cmath>

namespace ombrix {

float Trigonometry::GetAngle(vornik::Vec2 target, vornik::Vec2 origin) {
  return std::atan2(target.y - origin.y, target.x - origin.x) * kRad2Deg;
}

vornik::Vec2 Trigonometry::toDirection(float degrees) {
  return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
}

float Trigonometry::toRotation(vornik::Vec2 vec) { return std::atan2(vec.y, vec.x) * kRad2Deg; }

}  // namespace ombrix
