#pragma once
// Base of the 2D collision shapes. A shape joins the body of the nearest Rigidbody2D
// on its object or an ancestor (several shapes make one compound body); without one
// it is static, carried by a static body of its own object. A shape takes part only
// while it is enabled and its object is active. Its geometry is fixed when it joins
// the simulation, in the pose its object has then relative to the body (scale
// included); changing the geometry through a setter rebuilds it, and Rebuild() picks
// up a new pose or parent. A shape that leaves the simulation while touching (disabled,
// its object deactivated) gives the other side an exit callback; a destroyed one
// gives none.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"

class b2Fixture;

namespace vornik {

struct BodyLink;
class PhysicsWorld2D;
class Rigidbody2D;
class ShapeBuilder2D;

/// The material and placement common to every shape: the content fields of each
/// collider; after creation they mirror the last settings made through the setters.
struct ColliderDef2D {
  /// Shift of the shape in its object's local space.
  Vec2 offset;
  /// Mass per unit area; decides the body's mass when the body uses automatic mass.
  float density = 1;
  float friction = 0.4f;
  /// Bounciness, 0 (none) to 1 (full).
  float restitution = 0;
  /// A trigger zone: reports enter and exit, never pushes.
  bool isTrigger = false;
};

/// A shape as the simulation holds it, in world space, for drawing.
struct ShapeOutline2D {
  enum class Kind { Circle, Polygon, Segments, Chain };
  Kind kind = Kind::Polygon;
  Vec2 center;      // circles
  float radius = 0;  // circles
  /// Polygon corners counter-clockwise; segment end points in pairs; chain vertices.
  std::vector<Vec2> points;
  bool closed = false;  // a chain that loops
};

class Collider2D : public Component, public ColliderDef2D {
 public:
  ~Collider2D() override;

  Vec2 offset() const { return ColliderDef2D::offset; }
  void SetOffset(Vec2 offset);
  float density() const { return ColliderDef2D::density; }
  void SetDensity(float density);
  float friction() const { return ColliderDef2D::friction; }
  void SetFriction(float friction);
  float restitution() const { return ColliderDef2D::restitution; }
  void SetRestitution(float restitution);
  bool isTrigger() const { return ColliderDef2D::isTrigger; }
  void SetIsTrigger(bool trigger);

  /// The Rigidbody2D whose body carries this shape; null for a static shape without one.
  Rigidbody2D* attachedRigidbody() const;
  /// Built into a body of the simulation.
  bool IsSimulated() const { return link_ != nullptr; }
  /// Touching `other` after the last step (overlapping, for triggers).
  bool IsTouching(const Collider2D& other) const;
  /// Contacts between this shape and `other` are ignored (Physics2D::IgnoreCollision).
  bool IsIgnoring(const Collider2D& other) const;

  /// The simulated geometry in world space; empty while not simulated.
  std::vector<ShapeOutline2D> WorldOutlines() const;

  // Engine side.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Joins the nearest body (or a static carrier); no-op while already built.
  void Attach();
  void Detach();
  /// Detaches and attaches again (the geometry or the carrying body changed).
  void Rebuild();
  BodyLink* link() const { return link_; }
  /// Built from more than one Box2D fixture or child shape.
  bool HasSeveralParts() const { return severalParts_; }

 protected:
  /// Adds the shape's parts, in the object's local space (offset applied by the shape).
  virtual void BuildShape(ShapeBuilder2D& builder) const = 0;
  /// Short name for error messages ("BoxCollider2D").
  virtual const char* ShapeName() const = 0;

 private:
  friend class Physics2D;
  friend class ShapeBuilder2D;
  void Forget();

  PhysicsWorld2D* world_ = nullptr;
  BodyLink* link_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<Collider2D*> ignored_;
  bool severalParts_ = false;
};

}  // namespace vornik
