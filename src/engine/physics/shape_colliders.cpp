#include "engine/physics/shape_colliders.h"

#include "engine/physics/shape_builder2d.h"
#include "engine/scene/component_registry.h"

namespace vornik {

void BoxCollider2D::SetSize(Vec2 s) {
  size = s;
  Rebuild();
}

void BoxCollider2D::BuildShape(ShapeBuilder2D& builder) const {
  Vec2 h = size * 0.5f, o = offset();
  builder.AddPolygon({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

void CircleCollider2D::SetRadius(float r) {
  radius = r;
  Rebuild();
}

void CircleCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddCircle(offset(), radius); }

namespace {
std::vector<Vec2> Shifted(const std::vector<Vec2>& points, Vec2 by) {
  std::vector<Vec2> out = points;
  for (Vec2& p : out) p += by;
  return out;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vec2> p) {
  points = std::move(p);
  Rebuild();
}

void PolygonCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddPolygon(Shifted(points, offset())); }

void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
  points = std::move(p);
  Rebuild();
}

void EdgeCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddSegments(Shifted(points, offset())); }

void ChainCollider2D::SetPoints(std::vector<Vec2> p, bool closed) {
  points = std::move(p);
  loop = closed;
  Rebuild();
}

void ChainCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddChain(Shifted(points, offset()), loop); }

// The fields every shape shares, then its own geometry.
#define VORNIK_COLLIDER_FIELDS                                                                          \
  VORNIK_FIELD_NAMED("offset", ColliderDef2D::offset), VORNIK_FIELD_NAMED("density", ColliderDef2D::density), \
      VORNIK_FIELD_NAMED("friction", ColliderDef2D::friction),                                          \
      VORNIK_FIELD_NAMED("restitution", ColliderDef2D::restitution),                                    \
      VORNIK_FIELD_NAMED("isTrigger", ColliderDef2D::isTrigger)

VORNIK_COMPONENT(BoxCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(size));
VORNIK_COMPONENT(CircleCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(radius));
VORNIK_COMPONENT(PolygonCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points));
VORNIK_COMPONENT(EdgeCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points));
VORNIK_COMPONENT(ChainCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points), VORNIK_FIELD(loop));

}  // namespace vornik
