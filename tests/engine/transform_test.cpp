/*
 * Checks how local and world poses are converted into each other along a chain of parents. Small
 * hierarchies are built in a fresh engine, moved, turned, scaled or reparented, and then read back
 * from the other side. No frame is run, so each change must be visible at once.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace vornik {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  Engine engine;
  GameObject* parent = engine.world.CreateObject("parent");
  GameObject* child = engine.world.CreateObject("child", &parent->transform());
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  ExpectNear(child->transform().position(), {10, 2, 0});
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);

  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().position(), {0, 0, 0});
  // The same steps undone in reverse: (-10, 0), turned back to (0, 10), halved to (0, 5).
  ExpectNear(child->transform().localPosition(), {0, 5, 0});
}

TEST(Transform, TranslateAndRotateUseTheObjectsOwnAxes) {
  Engine engine;
  Transform& t = engine.world.CreateObject("head")->transform();
  t.Rotate(90);
  t.Rotate(-45);
  EXPECT_NEAR(t.rotation(), 45, 1e-4);
  t.SetRotation(90);
  t.Translate({1, 0, 0});
  ExpectNear(t.position(), {0, 1, 0});
  t.Translate({1, 0, 0}, Space::World);
  ExpectNear(t.position(), {1, 1, 0});
  EXPECT_NEAR(t.right().y, 1, 1e-5);
  EXPECT_NEAR(t.up().x, -1, 1e-5);
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
  Engine engine;
  Transform& a = engine.world.CreateObject("a")->transform();
  Transform& b = engine.world.CreateObject("b")->transform();
  a.SetPosition({5, 5, 0});
  b.SetPosition({1, 2, 0});
  b.SetParent(&a);
  ExpectNear(b.position(), {1, 2, 0});
  ExpectNear(b.localPosition(), {-4, -3, 0});
  // With false the local position (-4, -3) is kept and becomes the world position.
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), {-4, -3, 0});
  a.SetParent(&b);
  b.SetParent(&a);  // would be a cycle: refused
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_EQ(a.Find("")->gameObject().name, "a");
  EXPECT_EQ(b.Find("a"), &a);
}

}  // namespace
}  // namespace vornik
