/*
 * Keeps a shape's Box2D fixtures in step with its component. Attach finds the carrying body, lets
 * the derived shape build its parts and enters the shape in the body's link; Detach undoes this. A
 * non-null link_ means built, and touch tests and outlines answer from it. Setters store the value
 * first, then either change the live fixtures (density, friction, restitution) or rebuild them
 * (offset, trigger). Forget ends the shape's ties to the world and to the shapes it ignores.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/body_link.h"
#include "engine/physics/contact_dispatch2d.h"
#include "engine/physics/physics_world2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_builder2d.h"

namespace vornik {

namespace {

/// The nearest Rigidbody2D with a live body on the object or above it.
Rigidbody2D* CarrierBodyFor(GameObject& object) {
  // A Rigidbody2D whose link() is null is passed over, and the search goes on with the parent.
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->link()) return rb;
  return nullptr;
}

Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

// Does nothing after OnDestroy, which has already cleared world_.
Collider2D::~Collider2D() { Forget(); }

void Collider2D::SetOffset(Vec2 offset) {
  ColliderDef2D::offset = offset;
  Rebuild();
}

void Collider2D::SetDensity(float density) {
  ColliderDef2D::density = density;
  // Box2D does not update a body's mass when a fixture's density changes, hence the RefreshMass
  // after the loop.
  for (b2Fixture* f : fixtures_) f->SetDensity(density);
  if (Rigidbody2D* rb = attachedRigidbody()) rb->RefreshMass();
}

void Collider2D::SetFriction(float friction) {
  ColliderDef2D::friction = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
  // Touching contacts mix the material when they begin; refresh them.
  if (link_)
    for (b2ContactEdge* ce = link_->body->GetContactList(); ce; ce = ce->next) ce->contact->ResetFriction();
}

void Collider2D::SetRestitution(float restitution) {
  ColliderDef2D::restitution = restitution;
  for (b2Fixture* f : fixtures_) f->SetRestitution(restitution);
  if (link_)
    for (b2ContactEdge* ce = link_->body->GetContactList(); ce; ce = ce->next) ce->contact->ResetRestitution();
}

void Collider2D::SetIsTrigger(bool trigger) {
  // An unchanged value must not rebuild, as that would end the shape's current contacts.
  if (ColliderDef2D::isTrigger == trigger) return;
  ColliderDef2D::isTrigger = trigger;
  Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return link_ ? link_->rigidbody : nullptr; }

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!link_ || !other.link_) return false;
  // The list covers every shape on the body, so both fixtures are compared; Box2D may hold the
  // pair in either order.
  for (b2ContactEdge* ce = link_->body->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    const Collider2D* a = ColliderOf(c->GetFixtureA());
    const Collider2D* b = ColliderOf(c->GetFixtureB());
    if ((a == this && b == &other) || (a == &other && b == this)) return true;
  }
  return false;
}

bool Collider2D::IsIgnoring(const Collider2D& other) const {
  return !ignored_.empty() && std::find(ignored_.begin(), ignored_.end(), &other) != ignored_.end();
}

std::vector<ShapeOutline2D> Collider2D::WorldOutlines() const {
  std::vector<ShapeOutline2D> out;
  if (!link_) return out;
  const b2Body& body = *link_->body;
  auto world = [&body](const b2Vec2& v) { return ToVec(body.GetWorldPoint(v)); };
  ShapeOutline2D* segments = nullptr;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(shape);
        ShapeOutline2D& o = out.emplace_back();
        o.kind = ShapeOutline2D::Kind::Circle;
        o.center = world(c->m_p);
        o.radius = c->m_radius;
        break;
      }
      case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(shape);
        ShapeOutline2D& o = out.emplace_back();
        o.kind = ShapeOutline2D::Kind::Polygon;
        for (int i = 0; i < p->m_count; ++i) o.points.push_back(world(p->m_vertices[i]));
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(shape);
        if (!segments) {
          segments = &out.emplace_back();
          segments->kind = ShapeOutline2D::Kind::Segments;
        }
        segments->points.push_back(world(e->m_vertex1));
        segments->points.push_back(world(e->m_vertex2));
        break;
      }
      case b2Shape::e_chain: {
        auto* c = static_cast<const b2ChainShape*>(shape);
        ShapeOutline2D& o = out.emplace_back();
        o.kind = ShapeOutline2D::Kind::Chain;
        // A loop repeats its first vertex at the end.
        bool loop = c->m_count > 2 && c->m_vertices[0] == c->m_vertices[c->m_count - 1];
        // A square made as a loop is stored as 5 vertices and gives 4 points with closed set.
        int n = loop ? c->m_count - 1 : c->m_count;
        for (int i = 0; i < n; ++i) o.points.push_back(world(c->m_vertices[i]));
        o.closed = loop;
        break;
      }
      default: break;
    }
  }
  return out;
}

void Collider2D::OnEnable() {
  if (!world_) world_ = &PhysicsWorld2D::Current();
  Attach();
}

void Collider2D::OnDisable() { Detach(); }

void Collider2D::OnDestroy() { Forget(); }

void Collider2D::Attach() {
  if (link_ || !world_) return;
  Rigidbody2D* rb = CarrierBodyFor(gameObject());
  BodyLink* link = rb ? rb->link() : world_->AcquireStaticCarrier(gameObject());
  ShapeBuilder2D builder(*this, *link);
  BuildShape(builder);
  severalParts_ = builder.partCount() > 1;
  link_ = link;
  link->colliders.push_back(this);
  // Comes last, when the new fixtures are on the body and can count towards its mass.
  if (rb) rb->RefreshMass();
}

void Collider2D::Detach() {
  if (!link_) return;
  BodyLink* link = link_;
  // Cleared before the fixtures go: DestroyFixture ends their contacts, and Box2D tells the
  // contact listener of touching ones from inside that call, when the shape should already count
  // as not simulated.
  link_ = nullptr;
  for (b2Fixture* f : fixtures_) link->body->DestroyFixture(f);
  fixtures_.clear();
  std::erase(link->colliders, this);
  if (link->rigidbody) link->rigidbody->RefreshMass();
  else world_->ReleaseStaticCarrier(link);
}

void Collider2D::Rebuild() {
  // A shape that is not built needs nothing here; its next Attach uses the stored settings.
  if (!link_) return;
  Detach();
  Attach();
}

// Detach comes before contacts().Forget, because destroying the fixtures can still report ended
// contacts of this shape. Each shape in ignored_ drops its pointer back to this one. Clearing
// world_ makes a second call a no-op.
void Collider2D::Forget() {
  if (!world_) return;
  Detach();
  for (Collider2D* other : ignored_) std::erase(other->ignored_, this);
  ignored_.clear();
  world_->contacts().Forget(this);
  world_ = nullptr;
}

}  // namespace vornik
