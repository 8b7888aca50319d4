#pragma once
// A 2D rigid body. The object's Transform and the simulated body stay in step both
// ways: after every physics step the body's pose is written to the Transform (for
// bodies that moved), and a pose that game code sets on the Transform moves the body
// before the next step.
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/scene/enum_names.h"

class b2Body;

namespace vornik {

class PhysicsWorld2D;
struct BodyLink;

VORNIK_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)
/// Force: acts over the next physics step (Δv = F·step/m). Impulse: changes the
/// velocity at once (Δv = J/m).
VORNIK_ENUM(ForceMode2D, Force, Impulse)
/// Continuous keeps a fast body from passing through any other body, moving ones
/// included (static ones are always swept).
VORNIK_ENUM(CollisionDetectionMode2D, Discrete, Continuous)

/// What a body is made from. The content fields of Rigidbody2D; after creation they
/// mirror the settings last made through its setters.
struct BodyDef2D {
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Mass in kilograms, used unless useAutoMass (then the shapes' densities decide).
  float mass = 1;
  bool useAutoMass = false;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool freezeRotation = false;
  CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
  /// Starting velocity (units per second) and angular velocity (degrees per second).
  Vec2 velocity;
  float angularVelocity = 0;
  /// May fall asleep when at rest.
  bool sleepingAllowed = true;
};

class Rigidbody2D : public Component, public BodyDef2D {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return BodyDef2D::bodyType; }
  /// Switching type keeps the pose; a body made Dynamic wakes up.
  void SetBodyType(RigidbodyType2D type);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// The mass the simulation uses (computed from the shapes with useAutoMass).
  float mass() const;
  /// Sets the mass explicitly (turns useAutoMass off); the shapes keep their share of
  /// it by area.
  void SetMass(float mass);
  bool useAutoMass() const { return BodyDef2D::useAutoMass; }
  void SetUseAutoMass(bool automatic);
  /// Rotational inertia about the centre of mass.
  float inertia() const;
  /// Centre of mass in world space.
  Vec2 worldCenterOfMass() const;

  /// Force mode: the force acts over the next physics step. Impulse mode: the velocity
  /// changes at once. Wakes the body; ignored on a body that is not dynamic.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  float gravityScale() const { return BodyDef2D::gravityScale; }
  void SetGravityScale(float scale);
  float linearDamping() const { return BodyDef2D::linearDamping; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return BodyDef2D::angularDamping; }
  void SetAngularDamping(float damping);
  bool freezeRotation() const { return BodyDef2D::freezeRotation; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetection() const { return BodyDef2D::collisionDetection; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);
  bool sleepingAllowed() const { return BodyDef2D::sleepingAllowed; }
  void SetSleepingAllowed(bool allowed);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  /// In the simulation: created, and its object active and the component enabled.
  bool IsSimulated() const;

  /// The body's pose as simulated (world units and degrees); the Transform follows it
  /// after each step.
  Vec2 position() const;
  float rotation() const;
  /// Moves the body (and its Transform) at once.
  void SetPose(Vec2 position, float degrees);

  // Engine side.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  BodyLink* link() const { return link_; }
  /// Re-applies the mass after the shapes of the body changed.
  void RefreshMass();

 private:
  void Release();
  b2Body* body() const;

  PhysicsWorld2D* world_ = nullptr;
  BodyLink* link_ = nullptr;
};

}  // namespace vornik
