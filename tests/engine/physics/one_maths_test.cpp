#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/core/maths.h"

namespace {

// Box2D computes a body's rotation inside its own library, with the C library's sinf and
// cosf; those must be the game's, or the desktop and the page step different worlds.
// These angles are ones where the platforms' float sine is a last bit off.
TEST(OneMaths, BoxRotationsAreTheGamesOwn) {
  b2World world({0, -10});
  for (float angle : {-0x1.7fd0b8p+1f, -0x1.7f7226p+1f, -0x1.7f2d0ap+1f, 0.5f, 1234.5f}) {
    b2BodyDef def;
    def.angle = angle;
    b2Body* body = world.CreateBody(&def);
    EXPECT_EQ(body->GetTransform().q.s, ombrix::Sin(angle)) << std::hexfloat << angle;
    EXPECT_EQ(body->GetTransform().q.c, ombrix::Cos(angle)) << std::hexfloat << angle;
    body->SetTransform({1, 2}, -angle);  // Set, in the library
    EXPECT_EQ(body->GetTransform().q.s, ombrix::Sin(-angle)) << std::hexfloat << angle;
    const b2Rot inlined(angle);  // the header's own, compiled here
    EXPECT_EQ(inlined.s, ombrix::Sin(angle));
    EXPECT_EQ(inlined.GetAngle(), ombrix::Atan2(inlined.s, inlined.c));
  }
}

}  // namespace
