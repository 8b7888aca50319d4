#pragma once
// A small world builder for the physics tests: bodies and shapes made the way game
// code makes them (CreateObject + AddComponent), and a contact journal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_colliders.h"

namespace vornik::testing {

/// One contact callback as a component received it.
struct ContactNote {
  std::string receiver;  // object that received it
  std::string kind;      // "enter", "exit", "trigger-enter", "trigger-exit"
  std::string other;     // the other object
  Vec2 relativeVelocity;
  Vec2 point;
  int contactCount = 0;
  Rigidbody2D* otherBody = nullptr;
  double time = 0;
};

inline std::vector<ContactNote>& Contacts() {
  static std::vector<ContactNote> notes;
  return notes;
}

/// Writes every contact and trigger callback into Contacts().
class ContactListener : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override { Note("enter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { NoteTrigger("trigger-enter", other); }
  void OnTriggerExit2D(Collider2D& other) override { NoteTrigger("trigger-exit", other); }

 private:
  void Note(const char* kind, const Collision2D& c) {
    Contacts().push_back({gameObject().name, kind, c.gameObject->name, c.relativeVelocity, c.point(), c.contactCount,
                          c.rigidbody, time().time()});
  }
  void NoteTrigger(const char* kind, Collider2D& other) {
    Contacts().push_back({gameObject().name, kind, other.gameObject().name, {}, {}, 0, other.attachedRigidbody(),
                          time().time()});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // the engine's default physics step

  PhysicsTest() {
    engine.logToStderr = false;
    Contacts().clear();
  }

  PhysicsWorld2D& physics() { return *engine.GetSubsystem<PhysicsWorld2D>(); }

  /// A box shape, with a body of `type` unless `withBody` is false (a static shape).
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool withBody = true,
                  RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject* o = engine.world.CreateObject(name);
    o->transform().SetPosition({at, 0});
    if (withBody) o->AddComponent<Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  GameObject* Ball(const std::string& name, Vec2 at, float radius) {
    GameObject* o = engine.world.CreateObject(name);
    o->transform().SetPosition({at, 0});
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  /// A static floor whose top is at y = 0.
  GameObject* Ground(float width = 40) { return Box("Ground", {0, -0.5f}, {width, 1}, false); }

  static Rigidbody2D& Body(GameObject* o) { return *o->GetComponent<Rigidbody2D>(); }
  static ContactListener* Listen(GameObject* o) { return o->AddComponent<ContactListener>(); }

  /// Exactly `n` physics steps: frames as long as one step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
  }
  /// Frames of 1/60 s for `seconds` of game time.
  void Run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60);
  }

  static std::vector<ContactNote> NotesOf(const std::string& receiver) {
    std::vector<ContactNote> out;
    for (auto& n : Contacts())
      if (n.receiver == receiver) out.push_back(n);
    return out;
  }

  Engine engine;
};

}  // namespace vornik::testing
