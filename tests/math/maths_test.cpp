#include "engine/core/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

uint32_t Bits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// Distance in units in the last place between two finite floats of the same sign.
int64_t Ulps(float a, float b) { return std::llabs(static_cast<int64_t>(Bits(a)) - static_cast<int64_t>(Bits(b))); }

// Arguments from a fixed integer sequence (no library distribution: theirs differ
// between standard libraries), spread over |x| ≤ 2^e.
float Argument(uint32_t& state, int e) {
  state = state * 1664525u + 1013904223u;
  const float unit = static_cast<float>(state >> 8) * 0x1p-24f * 2 - 1;  // [−1, 1)
  return std::ldexp(unit, e);
}

TEST(Maths, SpecialArgumentsFollowTheCLibrary) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265358979f, half = pi / 2;
  struct Case {
    float y, x, atan2;
  } cases[] = {
      {0.0f, 1.0f, 0.0f},   {-0.0f, 1.0f, -0.0f},  {0.0f, 0.0f, 0.0f},     {-0.0f, 0.0f, -0.0f},
      {0.0f, -0.0f, pi},    {-0.0f, -0.0f, -pi},   {0.0f, -2.0f, pi},      {-0.0f, -2.0f, -pi},
      {3.0f, 0.0f, half},   {-3.0f, -0.0f, -half}, {inf, inf, pi / 4},     {-inf, -inf, -3 * pi / 4},
      {1.0f, inf, 0.0f},    {-1.0f, -inf, -pi},    {inf, -5.0f, half},     {1.0f, 1.0f, pi / 4},
      {1.0f, -1.0f, 3 * pi / 4}, {-1e-30f, 1e30f, -0.0f},
  };
  for (const Case& c : cases) {
    const float got = ombrix::Atan2(c.y, c.x);
    EXPECT_EQ(Bits(got), Bits(c.atan2)) << "atan2(" << c.y << ", " << c.x << ") = " << got;
  }
  EXPECT_TRUE(std::isnan(ombrix::Atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(ombrix::Atan2(1.0f, nan)));
  for (float x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(ombrix::Sin(x))) << x;
    EXPECT_TRUE(std::isnan(ombrix::Cos(x))) << x;
  }
  EXPECT_EQ(Bits(ombrix::Sin(-0.0f)), Bits(-0.0f));
  EXPECT_EQ(ombrix::Cos(0.0f), 1.0f);
  EXPECT_EQ(ombrix::Hypot(3, -4), 5);
  EXPECT_EQ(ombrix::Hypot(3e38f, 3e38f), inf) << "only the float result overflows";
  EXPECT_EQ(ombrix::Hypot(nan, -inf), inf);
  EXPECT_TRUE(std::isnan(ombrix::Hypot(nan, 1)));
}

// Every result is the double-precision value rounded to float within one unit in the
// last place (nearly always exactly), for small angles and for the largest floats,
// whose reduction needs 2/π to a hundred and more bits.
TEST(Maths, WithinOneUnitInTheLastPlaceOfTheTrueValue) {
  for (int e : {-20, 0, 3, 12, 19, 20, 40, 90, 127}) {
    uint32_t state = 7u + e;
    int64_t inexact = 0;
    for (int i = 0; i < 20000; ++i) {
      const float x = Argument(state, e), y = Argument(state, e / 2);
      float s, c;
      ombrix::SinCos(x, &s, &c);
      EXPECT_EQ(Bits(s), Bits(ombrix::Sin(x)));
      EXPECT_EQ(Bits(c), Bits(ombrix::Cos(x)));
      const float rs = static_cast<float>(std::sin(static_cast<double>(x)));
      const float rc = static_cast<float>(std::cos(static_cast<double>(x)));
      const float ra = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      const float rh = static_cast<float>(std::hypot(static_cast<double>(y), static_cast<double>(x)));
      ASSERT_LE(Ulps(s, rs), 1) << "sin " << std::hexfloat << x;
      ASSERT_LE(Ulps(c, rc), 1) << "cos " << std::hexfloat << x;
      ASSERT_LE(Ulps(ombrix::Atan2(y, x), ra), 1) << "atan2 " << std::hexfloat << y << ", " << x;
      ASSERT_LE(Ulps(ombrix::Hypot(y, x), rh), 1) << "hypot " << std::hexfloat << y << ", " << x;
      inexact += (s != rs) + (c != rc) + (ombrix::Atan2(y, x) != ra);
    }
    EXPECT_LE(inexact, 3) << "at 2^" << e << ": more than a rare last bit away from the true value";
  }
}

// The bits themselves, pinned: a build whose compiler reorders, fuses or shortens this
// arithmetic gives other results for some arguments, and then other plays.
TEST(Maths, TheSameBitsInEveryBuild) {
  uint32_t state = 2027u;
  uint64_t hash = 1469598103934665603u;
  auto mix = [&hash](float v) {
    hash ^= Bits(v);
    hash *= 1099511628211u;
  };
  for (int i = 0; i < 100000; ++i) {
    const float x = Argument(state, 1 + i % 24), y = Argument(state, 1 + i % 7);
    float s, c;
    ombrix::SinCos(x, &s, &c);
    mix(s);
    mix(c);
    mix(ombrix::Atan2(y, x));
    mix(ombrix::Hypot(y, x));
  }
  EXPECT_EQ(hash, 0xb8de92c933aeb807u) << std::hex << hash;
}

}  // namespace
