#pragma once
// The Box2D world of one engine, stepped from the engine's fixed step. Scene settings:
//   "gravity": [x, y]            default [0, -9.81]
//   "velocityIterations": n      default 8
//   "positionIterations": n      default 3
// Each step: the poses that game code gave to Transforms move their bodies, pending
// joints are made, the world steps (sleeping on), moving bodies write their poses back
// to their Transforms, and the contacts recorded during the step are delivered.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/core/vector.h"

class b2World;
class b2Body;
struct b2BodyDef;

namespace vornik {

struct BodyLink;
class Collider2D;
class ContactDispatch2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;

class PhysicsWorld2D : public Subsystem {
 public:
  static constexpr Vec2 kDefaultGravity{0, -9.81f};
  static constexpr int kDefaultVelocityIterations = 8;
  static constexpr int kDefaultPositionIterations = 3;

  explicit PhysicsWorld2D(Engine& engine);
  ~PhysicsWorld2D() override;

  /// The physics world of the running engine.
  static PhysicsWorld2D& Current();

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void SetIterations(int velocity, int position);

  /// Every shape in the simulation (for a debug overlay), body by body.
  void CollectColliders(std::vector<Collider2D*>& out) const;
  /// Bodies in the world, the static carriers of body-less shapes included.
  size_t bodyCount() const { return links_.size(); }

  // Subsystem hooks.
  std::vector<std::string> SceneSettingKeys() const override;
  void CheckSceneSettings(const nlohmann::json& settings, LoadContext& c) const override;
  void OnSceneLoaded(const nlohmann::json& settings) override;
  void FixedStep(float step) override;

  // Used by the physics components.
  b2World& b2() { return *world_; }
  /// A static body at the origin, for joints connected to the world.
  b2Body* groundBody() const { return ground_; }
  BodyLink* CreateBody(GameObject& owner, Rigidbody2D* rigidbody, const b2BodyDef& def);
  void DestroyBody(BodyLink* link);
  /// The static body that carries the body-less shapes of `owner` (made on first use,
  /// destroyed with its last shape).
  BodyLink* AcquireStaticCarrier(GameObject& owner);
  void ReleaseStaticCarrier(BodyLink* link);
  /// Moves the body to its Transform's pose now.
  void SyncFromTransform(BodyLink& link);
  /// Writes the body's pose to its Transform now.
  void SyncToTransform(BodyLink& link);
  /// Joints are made at the start of the next step, once every body they name exists.
  void QueueJoint(HingeJoint2D& joint);
  void UnqueueJoint(HingeJoint2D& joint);
  ContactDispatch2D& contacts() { return *contacts_; }

 private:
  class Listeners;
  void SyncMovedTransforms();
  void WriteBackPoses();
  void MakePendingJoints();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactDispatch2D> contacts_;
  std::unique_ptr<Listeners> listeners_;
  b2Body* ground_ = nullptr;
  int velocityIterations_ = kDefaultVelocityIterations;
  int positionIterations_ = kDefaultPositionIterations;
  std::vector<std::unique_ptr<BodyLink>> links_;
  std::vector<BodyLink*> nested_;  // scratch: bodies under a parent, by depth
  std::unordered_map<const GameObject*, BodyLink*> carriers_;
  std::vector<HingeJoint2D*> pendingJoints_;
  std::vector<HingeJoint2D*> jointScratch_;
};

}  // namespace vornik
