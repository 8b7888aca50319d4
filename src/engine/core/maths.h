#pragma once
// The one floating-point maths of every build. The platforms' maths libraries (glibc on
// the desktop, musl in the page) round sinf, cosf and atan2f differently in the last bit
// now and then, and one such bit in a body's rotation makes the physics drift apart.
// These functions use only the arithmetic IEEE 754 rounds exactly (+ − × ÷ and square
// root, in double precision, in a fixed order), so the same argument gives the same bits
// everywhere; the result is the double-precision value rounded once to float, which is
// the correctly rounded result nearly always.
//
// The C library's sinf, cosf, sincosf and atan2f are answered by the same code (see
// maths.cpp), so Box2D's own calls reach it too. It lies in the engine's ground, beneath
// everything that computes an angle (transforms, shapes, the game's Trigonometry), and
// keeps the namespace of the game's maths.

namespace ombrix {

float Sin(float radians);
float Cos(float radians);
/// Both at once, exactly as Sin and Cos give them.
void SinCos(float radians, float* sine, float* cosine);
/// The angle of (x, y) in radians, −π to π, with the C library's rules for zeros,
/// infinities and NaN.
float Atan2(float y, float x);
/// √(x² + y²) without intermediate overflow; infinite if either is, whatever the other.
float Hypot(float x, float y);

}  // namespace ombrix
