#pragma once
// A hinge between the body of this object's Rigidbody2D and a connected body (or the
// world when none is set): the two turn freely about a shared anchor, optionally
// driven by a motor and held within angle limits. Disabling the component removes the
// constraint and releases the bodies; enabling it makes the constraint again, at the
// start of the next physics step, from the poses the bodies have then.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/scene/component_registry.h"

class b2RevoluteJoint;

namespace vornik {

class PhysicsWorld2D;
class Rigidbody2D;

struct JointMotor2D {
  /// Degrees per second of this body relative to the connected one, counter-clockwise.
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
  bool operator==(const JointMotor2D&) const = default;
};

/// Allowed angle of this body relative to the connected one, in degrees from the angle
/// they had when the hinge was made.
struct JointAngleLimits2D {
  float min = 0;
  float max = 359;
  bool operator==(const JointAngleLimits2D&) const = default;
};

}  // namespace vornik

VORNIK_STRUCT(vornik::JointMotor2D, VORNIK_FIELD(motorSpeed), VORNIK_FIELD(maxMotorTorque));
VORNIK_STRUCT(vornik::JointAngleLimits2D, VORNIK_FIELD(min), VORNIK_FIELD(max));

namespace vornik {

/// The content fields of HingeJoint2D; after creation they mirror the last settings.
struct HingeJointDef2D {
  /// None: the hinge holds this body to a fixed point of the world.
  Ref<Rigidbody2D> connectedBody;
  /// In this object's local space.
  Vec2 anchor;
  /// In the connected object's local space (world space without a connected body).
  Vec2 connectedAnchor;
  /// Derive connectedAnchor from anchor when the hinge is made.
  bool autoConfigureConnectedAnchor = true;
  /// Let the two hinged bodies collide with each other.
  bool enableCollision = false;
  bool useMotor = false;
  JointMotor2D motor;
  bool useLimits = false;
  JointAngleLimits2D limits;
};

class HingeJoint2D : public Component, public HingeJointDef2D {
 public:
  ~HingeJoint2D() override;

  Rigidbody2D* connectedBody() const { return HingeJointDef2D::connectedBody.Get(); }
  void SetConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return HingeJointDef2D::anchor; }
  void SetAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return HingeJointDef2D::connectedAnchor; }
  void SetConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return HingeJointDef2D::autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  bool enableCollision() const { return HingeJointDef2D::enableCollision; }
  void SetEnableCollision(bool collide);

  bool useMotor() const { return HingeJointDef2D::useMotor; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return HingeJointDef2D::motor; }
  void SetMotor(JointMotor2D motor);
  bool useLimits() const { return HingeJointDef2D::useLimits; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return HingeJointDef2D::limits; }
  void SetLimits(JointAngleLimits2D limits);

  /// The constraint exists in the simulation.
  bool IsJoined() const { return joint_ != nullptr; }
  /// This body's angle relative to the connected one since the hinge was made, degrees.
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;
  /// World-space anchor points on this body and on the connected one.
  Vec2 worldAnchor() const;
  Vec2 worldConnectedAnchor() const;

  // Engine side.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Makes the Box2D joint; false while a body it needs does not exist yet.
  bool MakeJoint();
  /// The joint went with one of its bodies.
  void OnJointLost() { joint_ = nullptr; }

 private:
  void RemoveJoint();
  void Remake();

  PhysicsWorld2D* world_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
  bool reportedMissingBody_ = false;
};

}  // namespace vornik
