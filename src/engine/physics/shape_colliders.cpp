/*
 * Describes each concrete collider's geometry to a ShapeBuilder2D and registers its fields with
 * their load checks. Setters store the new geometry and then call Rebuild, while BuildShape only
 * reads the fields and adds the offset in local space, so the offset turns and scales with the
 * object. The load checks look at points before scaling; the builder tests the mapped result
 * again.
 */
#include "engine/physics/shape_colliders.h"

#include "engine/physics/shape_builder2d.h"
#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/loaded_objects.h"

namespace vornik {

// Assigning size directly would leave the existing fixtures at the old size; Rebuild makes them
// match.
void BoxCollider2D::SetSize(Vec2 s) {
  size = s;
  Rebuild();
}

void BoxCollider2D::BuildShape(ShapeBuilder2D& builder) const {
  Vec2 h = size * 0.5f, o = offset();
  // Sent as a polygon so that rotation and uneven scale carry over to the corners. Size (2,1) at
  // offset (3,0) runs from (2,-0.5) to (4,0.5).
  builder.AddPolygon({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

void CircleCollider2D::SetRadius(float r) {
  radius = r;
  Rebuild();
}

void CircleCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddCircle(offset(), radius); }

namespace {
// Works on a copy, so the stored points stay free of the offset and repeated builds do not add it
// twice.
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

// The points stay an open line: n distinct points give n - 1 separate segments, and the last is
// not joined to the first.
void EdgeCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddSegments(Shifted(points, offset())); }

void ChainCollider2D::SetPoints(std::vector<Vec2> p, bool closed) {
  points = std::move(p);
  // Both fields are set before the single Rebuild, so no shape is made from new points with the
  // old loop setting.
  loop = closed;
  Rebuild();
}

void ChainCollider2D::BuildShape(ShapeBuilder2D& builder) const { builder.AddChain(Shifted(points, offset()), loop); }

namespace {

// Geometry is refused at load when it could not become a shape: sizes and points are
// bounded by the field rules, and these checks refuse what the rules cannot see.
constexpr double kMaxExtent = 1e4;   // metres from the object's origin
constexpr float kMinScale = 1e-3f;   // a flatter object leaves no shape to collide with

std::string ScaleProblem(const Collider2D& c, const LoadedObjects&) {
  const Vec3 s = c.transform().lossyScale();
  // Absolute values let mirrored objects through: (-1, 1) passes and (0.0005, 1) is refused. The z
  // scale has no bearing on a 2D shape.
  if (std::abs(s.x) < kMinScale || std::abs(s.y) < kMinScale)
    return "the object's scale flattens the shape to nothing";
  return {};
}

// Returns the reason for refusal, or an empty string when the points will do. The count is tested
// first, so the area sum runs on at least `least` points.
std::string PointsProblem(const std::vector<Vec2>& points, size_t least, bool needsArea) {
  if (points.size() < least)
    return "needs at least " + std::to_string(least) + " points, found " + std::to_string(points.size());
  if (!needsArea) return {};
  // Summed in double: coordinates up to 1e4 give products near 1e8, where neighbouring floats are
  // 8 apart and a small area would be lost.
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // The modulo joins the last point back to the first, which closes the outline.
    const Vec2 a = points[i], b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // The sum is twice the signed area, 2 for a unit square, so the limit is an area of 5e-7. Either
  // winding passes, but a figure eight with equal lobes cancels to zero and is refused.
  return std::abs(area) > 1e-6 ? std::string() : "the points enclose no area";
}

}  // namespace

// The fields every shape shares, then its own geometry.
#define VORNIK_COLLIDER_FIELDS                                                                          \
  VORNIK_FIELD_NAMED("offset", ColliderDef2D::offset).Range(-kMaxExtent, kMaxExtent),                  \
      VORNIK_FIELD_NAMED("density", ColliderDef2D::density).Range(0, 1e6),                             \
      VORNIK_FIELD_NAMED("friction", ColliderDef2D::friction).Range(0, 1e3),                           \
      VORNIK_FIELD_NAMED("restitution", ColliderDef2D::restitution).Range(0, 1e3),                     \
      VORNIK_FIELD_NAMED("isTrigger", ColliderDef2D::isTrigger), VORNIK_CHECK(ScaleProblem)

// A box or circle needs no check of its own beyond the shared ones, as a positive size or radius
// already gives it an extent.
VORNIK_COMPONENT(BoxCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(size).Positive(kMaxExtent));
VORNIK_COMPONENT(CircleCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(radius).Positive(kMaxExtent));
VORNIK_COMPONENT(PolygonCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points).Range(-kMaxExtent, kMaxExtent),
                 VORNIK_CHECK([](const PolygonCollider2D& c, const LoadedObjects&) {
                   // Three points on one line meet the count but enclose nothing, hence the area
                   // test.
                   return PointsProblem(c.points, 3, true);
                 }));
VORNIK_COMPONENT(EdgeCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points).Range(-kMaxExtent, kMaxExtent),
                 VORNIK_CHECK([](const EdgeCollider2D& c, const LoadedObjects&) {
                   // A line encloses no area by nature, so only the count matters.
                   return PointsProblem(c.points, 2, false);
                 }));
VORNIK_COMPONENT(ChainCollider2D, VORNIK_COLLIDER_FIELDS, VORNIK_FIELD(points).Range(-kMaxExtent, kMaxExtent),
                 VORNIK_FIELD(loop), VORNIK_CHECK([](const ChainCollider2D& c, const LoadedObjects&) {
                   // A closed chain needs a third point, as two would run back over the same
                   // segment; an open one can be a single segment.
                   return PointsProblem(c.points, c.loop ? 3 : 2, false);
                 }));

}  // namespace vornik
