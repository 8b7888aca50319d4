#include "engine/physics/contact_dispatch2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/body_link.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vornik {

namespace {

Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

void ContactDispatch2D::BeginContact(b2Contact* contact) { Record(contact, true); }
void ContactDispatch2D::EndContact(b2Contact* contact) { Record(contact, false); }

void ContactDispatch2D::Record(b2Contact* contact, bool begin) {
  // Called inside the step (and when Box2D drops a touching contact because a shape or
  // body left): only copies what the delivery needs.
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  if ((a->HasSeveralParts() || b->HasSeveralParts()) && !CountPair(a, b, begin)) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  Event& e = pending_.emplace_back();
  e.kind = trigger ? (begin ? Kind::TriggerEnter : Kind::TriggerExit)
                   : (begin ? Kind::CollisionEnter : Kind::CollisionExit);
  e.a = a;
  e.b = b;
  // Begin runs before the solver has touched this step's velocities: these are the
  // speeds the bodies close with.
  e.velocityA = ToVec(fa->GetBody()->GetLinearVelocity());
  e.velocityB = ToVec(fb->GetBody()->GetLinearVelocity());
  e.pointCount = 0;
  if (begin && !trigger) {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    e.normal = ToVec(m.normal);
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = ToVec(m.points[i]);
  }
}

bool ContactDispatch2D::CountPair(Collider2D* a, Collider2D* b, bool begin) {
  Pair key = a < b ? Pair{a, b} : Pair{b, a};
  if (begin) return ++pairCounts_[key] == 1;
  auto it = pairCounts_.find(key);
  if (it == pairCounts_.end()) return false;
  if (--it->second > 0) return false;
  pairCounts_.erase(it);
  return true;
}

void ContactDispatch2D::Forget(const Collider2D* collider) {
  auto names = [collider](const Event& e) { return e.a == collider || e.b == collider; };
  std::erase_if(pending_, names);
  // Never during a delivery (shapes are freed at the end of the frame), but harmless.
  for (Event& e : delivering_)
    if (names(e)) e.a = e.b = nullptr;
  std::erase_if(pairCounts_, [collider](const auto& kv) { return kv.first.first == collider || kv.first.second == collider; });
}

void ContactDispatch2D::Deliver() {
  if (pending_.empty()) return;
  delivering_.swap(pending_);
  for (size_t i = 0; i < delivering_.size(); ++i) {
    // Copied: a callback may record new events (into pending_) but never grows this list.
    const Event e = delivering_[i];
    if (!e.a || !e.b) continue;
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
  delivering_.clear();
}

void ContactDispatch2D::DeliverSide(const Event& e, bool sideA) {
  Collider2D& own = sideA ? *e.a : *e.b;
  Collider2D& other = sideA ? *e.b : *e.a;
  if (!own.isActiveAndEnabled() || own.gameObject().IsDestroying()) return;
  GameObject& ownObject = own.gameObject();
  // The body's object hears about its compound shapes too.
  Rigidbody2D* ownBody = own.attachedRigidbody();
  GameObject* bodyObject = ownBody && &ownBody->gameObject() != &ownObject ? &ownBody->gameObject() : nullptr;

  if (e.kind == Kind::TriggerEnter || e.kind == Kind::TriggerExit) {
    DeliverTo(ownObject, own, e, nullptr, &other);
    if (bodyObject) DeliverTo(*bodyObject, own, e, nullptr, &other);
    return;
  }
  Collision2D c;
  c.collider = &other;
  c.otherCollider = &own;
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = &other.gameObject();
  Vec2 vOwn = sideA ? e.velocityA : e.velocityB;
  Vec2 vOther = sideA ? e.velocityB : e.velocityA;
  c.relativeVelocity = vOther - vOwn;
  c.contactCount = e.pointCount;
  Vec2 normal = sideA ? -e.normal : e.normal;  // from the other shape towards the own
  for (int i = 0; i < e.pointCount; ++i) c.contacts[i] = {e.points[i], normal};
  DeliverTo(ownObject, own, e, &c, nullptr);
  if (bodyObject) DeliverTo(*bodyObject, own, e, &c, nullptr);
}

void ContactDispatch2D::DeliverTo(GameObject& object, Collider2D& own, const Event& e, const Collision2D* collision,
                                  Collider2D* other) {
  const auto& components = object.components();
  // Index loop up to the count at the start: a callback may add components.
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    // Checked before every call: an earlier callback may have destroyed or disabled
    // the receiver, its object or the shape.
    if (object.IsDestroying() || !own.isActiveAndEnabled()) return;
    Component& c = *components[i];
    if (!c.isActiveAndEnabled()) continue;
    switch (e.kind) {
      case Kind::CollisionEnter: c.OnCollisionEnter2D(*collision); break;
      case Kind::CollisionExit: c.OnCollisionExit2D(*collision); break;
      case Kind::TriggerEnter: c.OnTriggerEnter2D(*other); break;
      case Kind::TriggerExit: c.OnTriggerExit2D(*other); break;
    }
  }
}

}  // namespace vornik
