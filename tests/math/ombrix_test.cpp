/*
 * Checks angles and directions in degrees, then acceleration and force derived from a change of
 * speed.
 */
#include <gtest/gtest.h>

#include "math/physics.h"
#include "math/trigonometry.h"

namespace {

using ombrix::Physics;
using ombrix::Trigonometry;
using vornik::Vec2;

TEST(Trigonometry, AnglesAndDirections) {
  EXPECT_FLOAT_EQ(Trigonometry::GetAngle({1, 1}, {0, 0}), 45);
  EXPECT_FLOAT_EQ(Trigonometry::GetAngle({-1, 0}, {0, 0}), 180);
  EXPECT_FLOAT_EQ(Trigonometry::GetAngle({0, -1}, {0, 0}), -90);
  EXPECT_FLOAT_EQ(Trigonometry::GetAngle({3, 5}, {2, 4}), 45) << "measured from the origin point";
  Vec2 up = Trigonometry::toDirection(90);
  // A float cosine of 90° is rarely exactly 0, and EXPECT_FLOAT_EQ allows almost no error around
  // zero.
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(up.y, 1);
  EXPECT_FLOAT_EQ(Trigonometry::toRotation({0, 2}), 90);
}

TEST(Physics, ForceFromTheChangeOfSpeed) {
  // 10 → 4 units per second over 0.06 s: −100 per unit of mass.
  float a = Physics::CalculateAcceleration({10, 0}, {0, 4}, 0.06f);
  // Only the lengths of the perpendicular velocities count, (4 − 10) / 0.06; their vector
  // difference would give about 180.
  EXPECT_NEAR(a, -100, 1e-3);
  EXPECT_NEAR(Physics::CalculateForce(2.5f, a), -250, 1e-2);
  EXPECT_FLOAT_EQ(Physics::CalculateAcceleration({3, 4}, {-5, 0}, 0.02f), 0) << "a rebound at the same speed";
}

}  // namespace
