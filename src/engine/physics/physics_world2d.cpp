/*
 * Owns the Box2D world and keeps its bodies and the transforms of their game objects in agreement.
 * Each body has a BodyLink holding its owner and the parent and change stamp of the last agreed
 * pose, which is how a move made by game code is told from one written here. A fixed step pushes
 * moved transforms into bodies, makes waiting hinges, steps Box2D, writes the new poses back and
 * then delivers the recorded contacts. Scene settings for gravity and iterations are checked first
 * and applied when the scene has loaded.
 */
#include "engine/physics/physics_world2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/body_link.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_dispatch2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/load_context.h"

namespace vornik {

VORNIK_SUBSYSTEM(PhysicsWorld2D);

namespace {

/// Sum of the change counts from `t` up to its root: any change of a local pose along
/// the chain changes it (each count only grows).
unsigned PoseStamp(const Transform& t) {
  // With a count of 4 here and 2 on the parent the stamp is 6; a move of the parent alone makes it
  // 7.
  unsigned stamp = t.changeCount();
  for (const Transform* p = t.parent(); p; p = p->parent()) stamp += p->changeCount();
  return stamp;
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// Must follow every sync in either direction, or the next SyncMovedTransforms would take the pose
// just written for a move by game code.
void RecordPose(BodyLink& link) {
  const Transform& t = link.owner->transform();
  link.parent = t.parent();
  link.stamp = PoseStamp(t);
}

}  // namespace

/// Contact filtering (ignored pairs) and notice of joints that Box2D removes with
/// their bodies.
class PhysicsWorld2D::Listeners : public b2ContactFilter, public b2DestructionListener {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    // Other pairs fall through to Box2D's own category, mask and group rules.
    if (a && b && a->IsIgnoring(*b)) return false;
    return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
  }
  // Box2D calls this for joints it removes along with a body, not for DestroyJoint. Without it the
  // hinge would keep a pointer to a freed joint.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) hinge->OnJointLost();
  }
  void SayGoodbye(b2Fixture*) override {}  // shapes always leave before their body
};

PhysicsWorld2D::PhysicsWorld2D(Engine&)
    : world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      contacts_(std::make_unique<ContactDispatch2D>()),
      listeners_(std::make_unique<Listeners>()) {
  world_->SetAllowSleeping(true);
  world_->SetContinuousPhysics(true);
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(listeners_.get());
  world_->SetDestructionListener(listeners_.get());
  b2BodyDef ground;
  // A default body is static at the origin with no rotation, so its local points equal world
  // points. Hinges without a connected body attach to it. It has no BodyLink, so the pose syncs
  // pass it by.
  ground_ = world_->CreateBody(&ground);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components that still hold bodies (objects never freed by a world) must not reach
  // back into a dead world: the world goes with every body in it.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Current() { return *Engine::Current().GetSubsystem<PhysicsWorld2D>(); }

Vec2 PhysicsWorld2D::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
  world_->SetGravity(b2Vec2(gravity.x, gravity.y));
  // Sleeping bodies would otherwise ignore the new pull.
  for (auto& link : links_)
    if (link->body->GetType() == b2_dynamicBody) link->body->SetAwake(true);
}

void PhysicsWorld2D::SetIterations(int velocity, int position) {
  // Zero or negative counts become 1.
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

// Appends to `out` without clearing it.
void PhysicsWorld2D::CollectColliders(std::vector<Collider2D*>& out) const {
  for (auto& link : links_) out.insert(out.end(), link->colliders.begin(), link->colliders.end());
}

std::vector<std::string> PhysicsWorld2D::SceneSettingKeys() const {
  return {"gravity", "velocityIterations", "positionIterations"};
}

void PhysicsWorld2D::CheckSceneSettings(const nlohmann::json& settings, LoadContext& c) const {
  if (settings.contains("gravity")) {
    const auto& g = settings["gravity"];
    if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
      c.Error("/settings/gravity", "expected [x, y] with two numbers");
  }
  for (const char* key : {"velocityIterations", "positionIterations"}) {
    if (!settings.contains(key)) continue;
    const auto& n = settings[key];
    if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > 1000)
      c.Error(std::string("/settings/") + key, "expected a whole number from 1 to 1000");
  }
}

// A key the scene leaves out goes back to its default, so nothing carries over from the scene
// before. The values are read without checks of their own and rely on CheckSceneSettings.
void PhysicsWorld2D::OnSceneLoaded(const nlohmann::json& settings) {
  Vec2 g = kDefaultGravity;
  if (settings.contains("gravity")) g = {settings["gravity"][0].get<float>(), settings["gravity"][1].get<float>()};
  SetGravity(g);
  SetIterations(settings.value("velocityIterations", kDefaultVelocityIterations),
                settings.value("positionIterations", kDefaultPositionIterations));
}

BodyLink* PhysicsWorld2D::CreateBody(GameObject& owner, Rigidbody2D* rigidbody, const b2BodyDef& def) {
  // Allocated singly so that the pointers held by the body's user data, the carrier map and
  // callers stay valid while links_ grows or is reordered.
  auto link = std::make_unique<BodyLink>();
  BodyLink* raw = link.get();
  raw->owner = &owner;
  raw->rigidbody = rigidbody;
  b2BodyDef d = def;
  d.userData.pointer = reinterpret_cast<uintptr_t>(raw);
  raw->body = world_->CreateBody(&d);
  raw->index = links_.size();
  // Takes the pose in `def` to be the owner's current one; the next step will not sync the body
  // unless the transform changes again.
  RecordPose(*raw);
  links_.push_back(std::move(link));
  return raw;
}

// Removes in constant time by moving the last link into the gap: of A, B, C, D, destroying B
// leaves A, D, C with D's index set to 1. The link itself is freed, so callers must drop their
// pointer.
void PhysicsWorld2D::DestroyBody(BodyLink* link) {
  if (!link) return;
  world_->DestroyBody(link->body);
  size_t i = link->index;
  if (i + 1 != links_.size()) {
    std::swap(links_[i], links_.back());
    links_[i]->index = i;
  }
  links_.pop_back();
}

// Gives one static body per object: further calls for the same owner return the same link.
BodyLink* PhysicsWorld2D::AcquireStaticCarrier(GameObject& owner) {
  auto it = carriers_.find(&owner);
  if (it != carriers_.end()) return it->second;
  const Transform& t = owner.transform();
  b2BodyDef def;
  def.type = b2_staticBody;
  Vec3 p = t.position();
  def.position.Set(p.x, p.y);
  def.angle = t.rotation() * kB2Deg2Rad;
  BodyLink* link = CreateBody(owner, nullptr, def);
  carriers_.emplace(&owner, link);
  return link;
}

void PhysicsWorld2D::ReleaseStaticCarrier(BodyLink* link) {
  // A carrier stays while any collider is on it, and links that belong to a Rigidbody2D are left
  // alone.
  if (!link || link->rigidbody || !link->colliders.empty()) return;
  // Comes first because DestroyBody frees the link that names the owner.
  carriers_.erase(link->owner);
  DestroyBody(link);
}

void PhysicsWorld2D::SyncFromTransform(BodyLink& link) {
  const Transform& t = link.owner->transform();
  Vec3 p = t.position();
  link.body->SetTransform(b2Vec2(p.x, p.y), t.rotation() * kB2Deg2Rad);
  // A sleeping body moved by hand must wake to react to what is around it now.
  if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
  RecordPose(link);
}

void PhysicsWorld2D::SyncToTransform(BodyLink& link) {
  Transform& t = link.owner->transform();
  const b2Vec2& p = link.body->GetPosition();
  float degrees = link.body->GetAngle() * kB2Rad2Deg;
  // For a root, local and world pose are the same, so it is written directly. Either way z is
  // kept, since Box2D knows only x and y.
  if (!t.parent()) {
    t.SetLocalPosition({p.x, p.y, t.localPosition().z});
    t.SetLocalRotation(degrees);
  } else {
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(degrees);
  }
  RecordPose(link);
}

// Keeps each hinge in the queue once, as enabling it and changing several settings before a step
// all queue it.
void PhysicsWorld2D::QueueJoint(HingeJoint2D& joint) {
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &joint) == pendingJoints_.end())
    pendingJoints_.push_back(&joint);
}

void PhysicsWorld2D::UnqueueJoint(HingeJoint2D& joint) { std::erase(pendingJoints_, &joint); }

void PhysicsWorld2D::SyncMovedTransforms() {
  for (auto& owned : links_) {
    BodyLink& link = *owned;
    // The stamp is left as it was, so a move made while the body is disabled is still picked up
    // after it is enabled.
    if (!link.body->IsEnabled()) continue;
    const Transform& t = link.owner->transform();
    // The parent is compared too, because a new parent's chain can happen to add up to the same
    // stamp.
    if (t.parent() != link.parent || PoseStamp(t) != link.stamp) SyncFromTransform(link);
  }
}

void PhysicsWorld2D::MakePendingJoints() {
  if (pendingJoints_.empty()) return;
  // Swapped out so that hinges still waiting can go back into pendingJoints_ during the loop; they
  // are tried again next step.
  jointScratch_.swap(pendingJoints_);
  for (HingeJoint2D* joint : jointScratch_)
    if (!joint->MakeJoint()) pendingJoints_.push_back(joint);  // a body is still missing
  jointScratch_.clear();
}

void PhysicsWorld2D::WriteBackPoses() {
  // Only bodies that the step moved: awake and not static. Bodies under a parent go
  // after the roots, shallow before deep, so that each is written once its ancestors
  // have their new poses; one that the step does not move (static, asleep, kinematic
  // at rest) follows its parent instead.
  for (auto& owned : links_) {
    BodyLink& link = *owned;
    const b2Body& body = *link.body;
    if (link.parent) {
      nested_.push_back(&link);
      continue;
    }
    if (!body.IsAwake() || body.GetType() == b2_staticBody || !body.IsEnabled()) continue;
    SyncToTransform(link);
  }
  if (nested_.empty()) return;
  for (BodyLink* link : nested_) link->depth = DepthOf(link->owner->transform());
  // Written before its parent, a child placed at x = 5 would be dragged to 6 when the parent then
  // moved by 1.
  std::stable_sort(nested_.begin(), nested_.end(), [](const BodyLink* a, const BodyLink* b) { return a->depth < b->depth; });
  for (BodyLink* link : nested_) {
    // A kinematic body without a velocity of its own is carried by its parent.
    const b2Body& body = *link->body;
    bool moves = body.GetType() == b2_dynamicBody ||
                 (body.GetType() == b2_kinematicBody &&
                  (body.GetLinearVelocity().LengthSquared() > 0 || body.GetAngularVelocity() != 0));
    // A body skipped here keeps its old stamp, so if its parent moved, the next
    // SyncMovedTransforms carries the body along.
    if (moves && body.IsAwake() && body.IsEnabled()) SyncToTransform(*link);
  }
  nested_.clear();
}

// The order matters: hinges measure anchors and angles from bodies that already match their
// transforms, and contact callbacks run last, when the world is unlocked and the transforms show
// the new poses.
void PhysicsWorld2D::FixedStep(float step) {
  SyncMovedTransforms();
  MakePendingJoints();
  world_->Step(step, velocityIterations_, positionIterations_);
  WriteBackPoses();
  contacts_->Deliver();
}

}  // namespace vornik
