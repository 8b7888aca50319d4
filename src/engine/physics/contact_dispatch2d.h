#pragma once
// Records Box2D's contact events while the world steps and delivers them to the
// components afterwards, so that no game code runs while the world is locked.
// Internal to the physics files.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/vector.h"

namespace vornik {

class Collider2D;
class GameObject;
struct Collision2D;

class ContactDispatch2D : public b2ContactListener {
 public:
  enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

  struct Event {
    Kind kind;
    int pointCount;
    Collider2D* a;
    Collider2D* b;
    Vec2 velocityA, velocityB;  // linear velocities when the event was recorded
    Vec2 normal;                // from a towards b
    Vec2 points[2];
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// Delivers everything recorded so far, in the order it was recorded. Events that
  /// callbacks cause (a shape disabled, a body re-typed) wait for the next delivery.
  void Deliver();
  /// Drops every recorded event and pair count that names `collider` (it is going).
  void Forget(const Collider2D* collider);
  size_t pendingCount() const { return pending_.size(); }

 private:
  void Record(b2Contact* contact, bool begin);
  /// For shapes made of several Box2D fixtures: true when the pair's touching count
  /// crosses zero, so a pair of shapes begins and ends once.
  bool CountPair(Collider2D* a, Collider2D* b, bool begin);
  void DeliverSide(const Event& e, bool sideA);
  static void DeliverTo(GameObject& object, Collider2D& own, const Event& e, const Collision2D* collision,
                        Collider2D* other);

  std::vector<Event> pending_;
  std::vector<Event> delivering_;
  using Pair = std::pair<const Collider2D*, const Collider2D*>;
  struct PairHash {
    size_t operator()(const Pair& p) const {
      return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
  };
  std::unordered_map<Pair, int, PairHash> pairCounts_;
};

}  // namespace vornik
