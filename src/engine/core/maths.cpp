#include "engine/core/maths.h"

// No C library header here: this file defines some of the C library's own names.
#include <cstdint>
#include <cstring>

namespace ombrix {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
// π/2 in three parts; the first two have 33 significant bits, so n × part is exact for
// every quadrant count n of the short reduction.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// The binary digits of 2/π, 32 to a word: enough for the largest float.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                       0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};
// Below this magnitude the short reduction holds its precision.
constexpr float kShortReductionLimit = 524288.0f;  // 2^19

uint32_t Bits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

bool IsNan(float x) { return (Bits(x) & 0x7fffffffu) > 0x7f800000u; }
bool IsInf(float x) { return (Bits(x) & 0x7fffffffu) == 0x7f800000u; }
bool SignBit(float x) { return (Bits(x) >> 31) != 0; }
double Abs(double x) { return x < 0 ? -x : x; }
float WithSignOf(float magnitude, float sign) { return SignBit(sign) ? -magnitude : magnitude; }

// Taylor series, exact to double precision for |r| ≤ π/4 (the first left-out term is
// below 2^-60 of the result).
double SinKernel(double r) {
  const double u = r * r;
  double p = -1.0 / 121645100408832000.0;  // −1/19!
  p = p * u + 1.0 / 355687428096000.0;
  p = p * u - 1.0 / 1307674368000.0;
  p = p * u + 1.0 / 6227020800.0;
  p = p * u - 1.0 / 39916800.0;
  p = p * u + 1.0 / 362880.0;
  p = p * u - 1.0 / 5040.0;
  p = p * u + 1.0 / 120.0;
  p = p * u - 1.0 / 6.0;
  return r + r * u * p;
}

double CosKernel(double r) {
  const double u = r * r;
  double p = 1.0 / 2432902008176640000.0;  // 1/20!
  p = p * u - 1.0 / 6402373705728000.0;
  p = p * u + 1.0 / 20922789888000.0;
  p = p * u - 1.0 / 87178291200.0;
  p = p * u + 1.0 / 479001600.0;
  p = p * u - 1.0 / 3628800.0;
  p = p * u + 1.0 / 40320.0;
  p = p * u - 1.0 / 720.0;
  p = p * u + 1.0 / 24.0;
  return 1.0 - 0.5 * u + u * u * p;
}

// |x| = q·π/2 + r with |r| ≤ π/4 (a hair more from rounding); returns q mod 4.
int Reduce(float x, double* r) {
  const float ax = SignBit(x) ? -x : x;
  if (ax < kShortReductionLimit) {
    const double d = ax;
    const double n = static_cast<double>(static_cast<int64_t>(d * kTwoOverPi + 0.5));
    *r = ((d - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    return static_cast<int>(static_cast<int64_t>(n) & 3);
  }
  // Long reduction: ax = m·2^e exactly; multiply m by the 160 digits of 2/π that matter
  // (those before give multiples of 4 quadrants, those after less than 2^-100 of one).
  const uint32_t bits = Bits(ax);
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>(bits >> 23) - 150;
  const int first = e < 2 ? 0 : (e - 2) / 32;
  uint32_t product[6] = {};  // m × five words, least significant word first
  uint64_t carry = 0;
  for (int k = 4; k >= 0; --k) {
    const uint64_t t = m * kTwoOverPiBits[first + k] + carry;
    product[4 - k] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  product[5] = static_cast<uint32_t>(carry);
  const int point = 32 * (first + 5) - e;  // bits below the binary point
  auto bit = [&](int i) -> uint64_t { return (product[i / 32] >> (i % 32)) & 1u; };
  int q = static_cast<int>(bit(point) | (bit(point + 1) << 1));
  uint64_t hi = 0, lo = 0;  // the first 64 and the next 32 bits of the fraction
  for (int i = point - 1; i >= point - 64; --i) hi = (hi << 1) | bit(i);
  for (int i = point - 65; i >= point - 96; --i) lo = (lo << 1) | bit(i);
  bool negative = false;
  if (hi >> 63) {  // a fraction of a half or more: the next quadrant, r negative
    q = (q + 1) & 3;
    negative = true;
    lo = (0x100000000u - lo) & 0xffffffffu;
    hi = ~hi + (lo == 0 ? 1 : 0);
  }
  // Both conversions are exact: 53 bits, then the 43 below them.
  const double fraction = static_cast<double>(hi >> 11) * 0x1p-53 +
                          static_cast<double>(((hi & 0x7ffu) << 32) | lo) * 0x1p-96;
  *r = (negative ? -fraction : fraction) * kHalfPi;
  return q;
}

double Atan01(double t) {  // atan t for 0 ≤ t ≤ 1
  // Two halvings of the angle, atan t = 2·atan(t / (1 + √(1 + t²))), bring t below
  // tan(π/16) < 0.2, where 13 terms of the series reach double precision.
  for (int i = 0; i < 2; ++i) t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
  const double u = t * t;
  double p = 1.0 / 25.0;
  for (int k = 11; k >= 0; --k) p = p * -u + 1.0 / (2 * k + 1);
  return 4.0 * (t * p);
}

}  // namespace

void SinCos(float radians, float* sine, float* cosine) {
  if (IsNan(radians) || IsInf(radians)) {
    *sine = *cosine = radians - radians;  // NaN
    return;
  }
  double r;
  const int q = Reduce(radians, &r);
  const double s = SinKernel(r), c = CosKernel(r);
  double sn, cs;
  switch (q) {
    case 0: sn = s, cs = c; break;
    case 1: sn = c, cs = -s; break;
    case 2: sn = -s, cs = -c; break;
    default: sn = -c, cs = s; break;
  }
  *sine = static_cast<float>(SignBit(radians) ? -sn : sn);
  *cosine = static_cast<float>(cs);
}

float Sin(float radians) {
  float s, c;
  SinCos(radians, &s, &c);
  return s;
}

float Cos(float radians) {
  float s, c;
  SinCos(radians, &s, &c);
  return c;
}

float Atan2(float y, float x) {
  if (IsNan(x) || IsNan(y)) return x + y;
  if (y == 0) return SignBit(x) ? WithSignOf(static_cast<float>(kPi), y) : y;
  if (x == 0) return WithSignOf(static_cast<float>(kHalfPi), y);
  if (IsInf(x)) {
    if (IsInf(y)) return WithSignOf(static_cast<float>(SignBit(x) ? kThreeQuarterPi : kQuarterPi), y);
    return WithSignOf(SignBit(x) ? static_cast<float>(kPi) : 0.0f, y);
  }
  if (IsInf(y)) return WithSignOf(static_cast<float>(kHalfPi), y);
  const double ax = Abs(x), ay = Abs(y);
  double a = ay <= ax ? Atan01(ay / ax) : kHalfPi - Atan01(ax / ay);
  if (SignBit(x)) a = kPi - a;
  return WithSignOf(static_cast<float>(a), y);
}

float Hypot(float x, float y) {
  if (IsInf(x) || IsInf(y)) return __builtin_inff();
  if (IsNan(x) || IsNan(y)) return x + y;
  // Float squares are exact in double and cannot overflow it.
  const double dx = x, dy = y;
  return static_cast<float>(__builtin_sqrt(dx * dx + dy * dy));
}

}  // namespace ombrix

// The C library's trigonometry, answered by the functions above. A program that links
// this file (every program of the game does: it uses ombrix) resolves these names here
// before the platform's maths library, so Box2D's calls inside its library — the
// rotation of every body, every step — give the same bits as the game's own.
extern "C" {
float sinf(float x) { return ombrix::Sin(x); }
float cosf(float x) { return ombrix::Cos(x); }
void sincosf(float x, float* s, float* c) { ombrix::SinCos(x, s, c); }
float atan2f(float y, float x) { return ombrix::Atan2(y, x); }
}
