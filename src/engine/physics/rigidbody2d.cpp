/*
 * Ties a component's settings to a Box2D body that exists from Awake until Release. Before and
 * after that span the getters fall back on the BodyDef2D fields or the Transform, and most setters
 * just record the field; in between they act on the body too. Whatever makes Box2D recompute mass
 * from densities is followed by RefreshMass, which puts the chosen mass back. Creating or
 * releasing the body also moves colliders between bodies, so that each follows the nearest one
 * above it.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/body_link.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/scene/component_registry.h"

namespace vornik {

namespace {

// Floor for an explicit mass in kilograms. The field may be 0, and Box2D would turn a dynamic
// body's mass of 0 into 1 kg.
constexpr float kMinimumMass = 1e-4f;

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

/// Every shape on the object or below it, in tree order.
void CollectShapes(GameObject& object, std::vector<Collider2D*>& out) {
  for (Collider2D* c : object.GetComponents<Collider2D>()) out.push_back(c);
  for (Transform* child : object.transform().children()) CollectShapes(child->gameObject(), out);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() { Release(); }

b2Body* Rigidbody2D::body() const { return link_ ? link_->body : nullptr; }

void Rigidbody2D::Awake() {
  world_ = &PhysicsWorld2D::Current();
  const Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(BodyDef2D::bodyType);
  Vec3 p = t.position();
  def.position.Set(p.x, p.y);
  def.angle = t.rotation() * kB2Deg2Rad;
  def.linearVelocity = ToB2(BodyDef2D::velocity);
  def.angularVelocity = BodyDef2D::angularVelocity * kB2Deg2Rad;
  def.linearDamping = BodyDef2D::linearDamping;
  def.angularDamping = BodyDef2D::angularDamping;
  def.allowSleep = BodyDef2D::sleepingAllowed;
  def.fixedRotation = BodyDef2D::freezeRotation;
  def.bullet = BodyDef2D::collisionDetection == CollisionDetectionMode2D::Continuous;
  def.gravityScale = BodyDef2D::gravityScale;
  def.enabled = false;  // OnEnable follows
  link_ = world_->CreateBody(gameObject(), this, def);
  RefreshMass();
  // Shapes that joined a carrier further up (or a static one) before this body
  // existed move over to it.
  std::vector<Collider2D*> shapes;
  CollectShapes(gameObject(), shapes);
  for (Collider2D* c : shapes) {
    // Shapes without a link have no body to move away from, and those already on this link are
    // where they belong.
    if (!c->link() || c->link() == link_) continue;
    // Only shapes for which this body is now the nearest.
    Transform* at = &c->gameObject().transform();
    // Walks from the shape up to this object, looking for a nearer live body. With this body on A,
    // a linked one on its child B and a shape on B's child C, the walk meets B and the shape stays
    // there. A Rigidbody2D that has no link yet does not count. For a shape on this very object
    // the loop body never runs.
    bool nearest = true;
    for (; at && &at->gameObject() != &gameObject(); at = at->parent())
      if (auto* rb = at->gameObject().GetComponent<Rigidbody2D>(); rb && rb->link()) nearest = false;
    if (nearest) c->Rebuild();
  }
}

void Rigidbody2D::OnEnable() {
  if (!link_) return;
  // The pose is taken while the body is still disabled, so that enabling it enters its fixtures in
  // the broad phase at the present place and not where it was switched off.
  world_->SyncFromTransform(*link_);
  link_->body->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
  if (link_) link_->body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() { Release(); }

// Runs from both OnDestroy and the destructor; the null link makes the second run do nothing. The
// shapes are copied first because they are needed again after the link has been handed to
// DestroyBody. They must leave the body before it goes, since destroying a Box2D body destroys its
// fixtures and would leave the colliders with dangling pointers.
void Rigidbody2D::Release() {
  if (!link_) return;
  BodyLink* link = link_;
  std::vector<Collider2D*> shapes = link->colliders;
  for (Collider2D* c : shapes) c->Detach();
  link_ = nullptr;
  world_->DestroyBody(link);
  // Shapes that stay (this component alone was destroyed) join the next body up, or
  // become static.
  for (Collider2D* c : shapes)
    if (c->isActiveAndEnabled() && !c->gameObject().IsDestroying()) c->Attach();
}

// Only dynamic bodies have a mass in Box2D, so others return early. Calling this again is harmless
// to the result: it is worked out afresh from the current fixtures.
void Rigidbody2D::RefreshMass() {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (BodyDef2D::useAutoMass) {
    b->ResetMassData();
    return;
  }
  // The set mass spread over the solid shapes by area (densities do not matter).
  float area = 0, inertia = 0;
  b2Vec2 center(0, 0);
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    // With density 1 the mass of a shape equals its area. Areas 1 at x = 0 and 3 at x = 4 sum to 4
    // with a weighted centre of 12, so the centre of mass lies at x = 3; a set mass of 8 then
    // scales the inertia by 8 / 4 = 2.
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
    center += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData data;
  data.mass = std::max(BodyDef2D::mass, kMinimumMass);
  if (area > 0) {
    data.center = (1.0f / area) * center;
    data.I = inertia * (data.mass / area);  // about the body origin, as Box2D wants
  } else {
    // Reached without solid area: no shapes, only triggers, or only edges and chains, which have
    // none. The body still moves with its mass, but zero inertia means that torque does not turn
    // it.
    data.center.SetZero();
    data.I = 0;
  }
  b->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  BodyDef2D::bodyType = type;
  if (b2Body* b = body(); b && b->GetType() != ToB2(type)) {
    // SetType resets the mass from the shapes' densities, so an explicit mass has to be applied
    // again afterwards.
    b->SetType(ToB2(type));
    RefreshMass();
  }
}

Vec2 Rigidbody2D::velocity() const { return body() ? ToVec(body()->GetLinearVelocity()) : BodyDef2D::velocity; }

// The field is only the starting value. Once a body exists the new velocity goes to it alone and
// the field stays as it was.
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (b2Body* b = body()) b->SetLinearVelocity(ToB2(v));
  else BodyDef2D::velocity = v;
}

float Rigidbody2D::angularVelocity() const {
  return body() ? body()->GetAngularVelocity() * kB2Rad2Deg : BodyDef2D::angularVelocity;
}

// Degrees outside, radians in Box2D: 180 is passed on as about 3.14.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (b2Body* b = body()) b->SetAngularVelocity(degreesPerSecond * kB2Deg2Rad);
  else BodyDef2D::angularVelocity = degreesPerSecond;
}

float Rigidbody2D::mass() const {
  // Box2D reports 0 for static and kinematic bodies, so for these the configured mass is returned.
  if (b2Body* b = body(); b && b->GetType() == b2_dynamicBody) return b->GetMass();
  return BodyDef2D::mass;
}

void Rigidbody2D::SetMass(float m) {
  BodyDef2D::mass = m;
  // Cleared before RefreshMass, which would otherwise use the densities and disregard the new
  // mass.
  BodyDef2D::useAutoMass = false;
  RefreshMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
  BodyDef2D::useAutoMass = automatic;
  RefreshMass();
}

// Box2D gives the inertia about the body's origin, so the parallel axis term m·d² is taken off.
// With mass 2, a centre 3 away from the origin and a reported 20, the result is 20 - 18 = 2.
float Rigidbody2D::inertia() const { return body() ? body()->GetInertia() - body()->GetMass() * body()->GetLocalCenter().LengthSquared() : 0; }

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return body() ? ToVec(body()->GetWorldCenter()) : transform().position().xy();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(ToB2(force), true);
  else b->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  BodyDef2D::gravityScale = scale;
  if (b2Body* b = body()) {
    b->SetGravityScale(scale);
    // Box2D only stores the scale, and a sleeping body is not integrated; without waking, it would
    // hang where it is under the new gravity.
    b->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDamping(float damping) {
  BodyDef2D::linearDamping = damping;
  if (b2Body* b = body()) b->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  BodyDef2D::angularDamping = damping;
  if (b2Body* b = body()) b->SetAngularDamping(damping);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  BodyDef2D::freezeRotation = freeze;
  if (b2Body* b = body()) {
    b->SetFixedRotation(freeze);  // Box2D recomputes the mass here
    RefreshMass();
  }
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
  BodyDef2D::collisionDetection = mode;
  if (b2Body* b = body()) b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  BodyDef2D::sleepingAllowed = allowed;
  if (b2Body* b = body()) b->SetSleepingAllowed(allowed);
}

// A disabled body takes no part in the simulation and is not reported as asleep, whatever its
// awake flag says.
bool Rigidbody2D::IsSleeping() const { return body() && body()->IsEnabled() && !body()->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (b2Body* b = body()) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (b2Body* b = body()) b->SetAwake(false);
}

bool Rigidbody2D::IsSimulated() const { return body() && body()->IsEnabled(); }

Vec2 Rigidbody2D::position() const { return body() ? ToVec(body()->GetPosition()) : transform().position().xy(); }

float Rigidbody2D::rotation() const { return body() ? body()->GetAngle() * kB2Rad2Deg : transform().rotation(); }

void Rigidbody2D::SetPose(Vec2 p, float degrees) {
  Transform& t = transform();
  // The Transform comes first because SyncFromTransform reads the pose from it. The depth z is
  // kept, as the body has none. Before Awake only the Transform changes, and Awake then starts the
  // body from there.
  t.SetPosition({p.x, p.y, t.position().z});
  t.SetRotation(degrees);
  if (link_) world_->SyncFromTransform(*link_);
}

// The fields are named through BodyDef2D because the accessors of the same name in Rigidbody2D
// hide them.
VORNIK_COMPONENT(Rigidbody2D, VORNIK_FIELD_NAMED("bodyType", BodyDef2D::bodyType),
                 VORNIK_FIELD_NAMED("mass", BodyDef2D::mass).Range(0, 1e6), VORNIK_FIELD_NAMED("useAutoMass", BodyDef2D::useAutoMass),
                 VORNIK_FIELD_NAMED("gravityScale", BodyDef2D::gravityScale).Range(-1e3, 1e3),
                 VORNIK_FIELD_NAMED("linearDamping", BodyDef2D::linearDamping).Range(0, 1e4),
                 VORNIK_FIELD_NAMED("angularDamping", BodyDef2D::angularDamping).Range(0, 1e4),
                 VORNIK_FIELD_NAMED("freezeRotation", BodyDef2D::freezeRotation),
                 VORNIK_FIELD_NAMED("collisionDetection", BodyDef2D::collisionDetection),
                 VORNIK_FIELD_NAMED("velocity", BodyDef2D::velocity).Range(-1e4, 1e4),
                 VORNIK_FIELD_NAMED("angularVelocity", BodyDef2D::angularVelocity).Range(-1e6, 1e6),
                 VORNIK_FIELD_NAMED("sleepingAllowed", BodyDef2D::sleepingAllowed));

}  // namespace vornik
