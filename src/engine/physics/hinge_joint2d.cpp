/*
 * Ties a Box2D revolute joint to the settings stored in HingeJointDef2D. Enabling the component
 * only queues it; the world calls MakeJoint at the start of a step, and a false result puts the
 * hinge back in the queue for the next one. Changes to the connected body, the anchors or the
 * collision flag drop the joint and queue a new one, while motor and limit changes go straight to
 * the live joint. Settings are in degrees and Box2D works in radians, so values are converted on
 * the way in and out.
 */
#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_link.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vornik {

namespace {
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

// After OnDestroy has cleared world_ nothing is left to do here; a hinge that goes without that
// call still leaves the queue and the simulation.
HingeJoint2D::~HingeJoint2D() {
  if (world_) {
    world_->UnqueueJoint(*this);
    RemoveJoint();
  }
}

void HingeJoint2D::OnEnable() {
  if (!world_) world_ = &PhysicsWorld2D::Current();
  world_->QueueJoint(*this);
}

void HingeJoint2D::OnDisable() {
  world_->UnqueueJoint(*this);
  RemoveJoint();
}

void HingeJoint2D::OnDestroy() {
  if (!world_) return;
  world_->UnqueueJoint(*this);
  RemoveJoint();
  world_ = nullptr;
}

void HingeJoint2D::RemoveJoint() {
  if (!joint_) return;
  // Read first, because DestroyJoint frees the joint that names the bodies.
  b2Body* a = joint_->GetBodyA();
  b2Body* b = joint_->GetBodyB();
  world_->b2().DestroyJoint(joint_);
  joint_ = nullptr;
  // Released bodies must not stay asleep in the pose the hinge held them in.
  a->SetAwake(true);
  b->SetAwake(true);
}

// The new joint takes its reference angle when it is made, so jointAngle() starts again from 0 and
// the limits count from the pose at that time. A disabled hinge needs nothing: OnEnable queues it
// with the current settings.
void HingeJoint2D::Remake() {
  if (!world_ || !isActiveAndEnabled()) return;
  RemoveJoint();
  world_->QueueJoint(*this);
}

bool HingeJoint2D::MakeJoint() {
  // True also takes the hinge off the queue; a disabled one is queued again by OnEnable.
  if (joint_ || !isActiveAndEnabled()) return true;  // nothing left to do
  Rigidbody2D* own = gameObject().GetComponent<Rigidbody2D>();
  Rigidbody2D* other = HingeJointDef2D::connectedBody.Get();
  if (!own || !own->link() || own == other) {
    if (!reportedMissingBody_)
      Log("HingeJoint2D on \"" + gameObject().name + "\": " +
          (own == other && own ? "connected to its own body" : "needs a Rigidbody2D on the same object") +
          "; the hinge waits until it has one");
    // Stops the message from repeating at every step while the hinge waits; cleared once the
    // bodies are there.
    reportedMissingBody_ = true;
    return false;
  }
  if (other && !other->link()) return false;  // the connected body is not made yet
  reportedMissingBody_ = false;
  b2Body* bodyB = own->link()->body;
  // The connected body is A and the own body B, because Box2D measures the joint angle as B
  // relative to A.
  b2Body* bodyA = other ? other->link()->body : world_->groundBody();

  b2Vec2 worldAnchor = ToB2(transform().TransformPoint({HingeJointDef2D::anchor, 0}).xy());
  b2Vec2 worldConnected;
  // Both anchors share one world point. It is stored in connectedAnchor as well, so the getter
  // shows it and a later joint made with the automatic setting off starts from it.
  if (HingeJointDef2D::autoConfigureConnectedAnchor) {
    worldConnected = worldAnchor;
    HingeJointDef2D::connectedAnchor =
        other ? other->transform().InverseTransformPoint({ToVec(worldAnchor), 0}).xy() : ToVec(worldAnchor);
  } else {
    worldConnected = other ? ToB2(other->transform().TransformPoint({HingeJointDef2D::connectedAnchor, 0}).xy())
                           : ToB2(HingeJointDef2D::connectedAnchor);
  }
  b2RevoluteJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = bodyA->GetLocalPoint(worldConnected);
  def.localAnchorB = bodyB->GetLocalPoint(worldAnchor);
  // Makes the present pose angle 0: with the own body at 90 degrees and the connected one at 30,
  // the reference is 60 and the joint reads 90 - 30 - 60 = 0.
  def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
  def.collideConnected = HingeJointDef2D::enableCollision;
  def.enableMotor = HingeJointDef2D::useMotor;
  def.motorSpeed = HingeJointDef2D::motor.motorSpeed * kB2Deg2Rad;
  def.maxMotorTorque = HingeJointDef2D::motor.maxMotorTorque;
  def.enableLimit = HingeJointDef2D::useLimits;
  // Box2D expects lower <= upper, so swapped limits are sorted: min 45 and max -45 become -45 to
  // 45.
  def.lowerAngle = std::min(HingeJointDef2D::limits.min, HingeJointDef2D::limits.max) * kB2Deg2Rad;
  def.upperAngle = std::max(HingeJointDef2D::limits.min, HingeJointDef2D::limits.max) * kB2Deg2Rad;
  // Read back in SayGoodbye when a body takes the joint with it, so that joint_ is cleared.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2RevoluteJoint*>(world_->b2().CreateJoint(&def));
  return true;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  HingeJointDef2D::connectedBody = body;
  Remake();
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
  HingeJointDef2D::anchor = anchor;
  Remake();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor) {
  HingeJointDef2D::connectedAnchor = anchor;
  // Left on, MakeJoint would overwrite the anchor given here.
  HingeJointDef2D::autoConfigureConnectedAnchor = false;
  Remake();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  // Only stored: a live joint keeps its anchors until the next time one is made.
  HingeJointDef2D::autoConfigureConnectedAnchor = automatic;
}

void HingeJoint2D::SetEnableCollision(bool collide) {
  HingeJointDef2D::enableCollision = collide;
  Remake();
}

void HingeJoint2D::SetUseMotor(bool use) {
  HingeJointDef2D::useMotor = use;
  if (joint_) joint_->EnableMotor(use);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  HingeJointDef2D::motor = motor;
  if (joint_) {
    joint_->SetMotorSpeed(motor.motorSpeed * kB2Deg2Rad);
    joint_->SetMaxMotorTorque(motor.maxMotorTorque);
  }
}

void HingeJoint2D::SetUseLimits(bool use) {
  HingeJointDef2D::useLimits = use;
  if (joint_) joint_->EnableLimit(use);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  HingeJointDef2D::limits = limits;
  if (joint_)
    joint_->SetLimits(std::min(limits.min, limits.max) * kB2Deg2Rad, std::max(limits.min, limits.max) * kB2Deg2Rad);
}

float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * kB2Rad2Deg : 0; }
float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * kB2Rad2Deg : 0; }

Vec2 HingeJoint2D::worldAnchor() const {
  return joint_ ? ToVec(joint_->GetAnchorB()) : transform().TransformPoint({HingeJointDef2D::anchor, 0}).xy();
}

Vec2 HingeJoint2D::worldConnectedAnchor() const {
  if (joint_) return ToVec(joint_->GetAnchorA());
  Rigidbody2D* other = HingeJointDef2D::connectedBody.Get();
  return other ? other->transform().TransformPoint({HingeJointDef2D::connectedAnchor, 0}).xy()
               : HingeJointDef2D::connectedAnchor;
}

// The fields are qualified because the accessors of the same names in HingeJoint2D hide them.
VORNIK_COMPONENT(HingeJoint2D, VORNIK_FIELD_NAMED("connectedBody", HingeJointDef2D::connectedBody),
                 VORNIK_FIELD_NAMED("anchor", HingeJointDef2D::anchor),
                 VORNIK_FIELD_NAMED("connectedAnchor", HingeJointDef2D::connectedAnchor),
                 VORNIK_FIELD_NAMED("autoConfigureConnectedAnchor", HingeJointDef2D::autoConfigureConnectedAnchor),
                 VORNIK_FIELD_NAMED("enableCollision", HingeJointDef2D::enableCollision),
                 VORNIK_FIELD_NAMED("useMotor", HingeJointDef2D::useMotor),
                 VORNIK_FIELD_NAMED("motor", HingeJointDef2D::motor),
                 VORNIK_FIELD_NAMED("useLimits", HingeJointDef2D::useLimits),
                 VORNIK_FIELD_NAMED("limits", HingeJointDef2D::limits));

}  // namespace vornik
