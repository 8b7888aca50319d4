#pragma once
// Turns a shape's geometry, given in its object's local space, into Box2D fixtures on
// the carrying body. Rejected geometry (too few or coincident points, no area) is
// logged with the object's name and skipped. Internal to the physics files.
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/vector.h"

namespace vornik {

class Collider2D;
struct BodyLink;

// Why geometry in the body's units (scaled as the body sees it) cannot become shapes,
// or empty when it can: the rules the builder applies, which the scene loader also
// applies to refuse such content before it runs.
/// A closed outline: enough corners apart by the engine's smallest size, an area,
/// an outline that does not cross itself. `convex` receives the parts when given.
std::string PolygonProblem(std::vector<b2Vec2> outline, std::vector<std::vector<b2Vec2>>* convex = nullptr);
/// A circle's radius above the engine's smallest size.
std::string CircleProblem(float radius);
/// Segments or a chain (looped or not): enough points apart by the smallest size.
std::string LineProblem(const std::vector<b2Vec2>& points, bool loop);

class ShapeBuilder2D {
 public:
  ShapeBuilder2D(Collider2D& collider, BodyLink& link);

  void AddCircle(Vec2 center, float radius);
  /// Any simple polygon; concave ones and ones of more than 8 corners are split.
  void AddPolygon(const std::vector<Vec2>& points);
  /// Two-sided segments joining the points in order.
  void AddSegments(const std::vector<Vec2>& points);
  /// A smooth one-sided chain facing to the left of the direction of travel.
  void AddChain(const std::vector<Vec2>& points, bool loop);

  int partCount() const { return parts_; }

 private:
  /// Object-local point to body-local point.
  b2Vec2 ToBody(Vec2 local) const;
  std::vector<b2Vec2> ToBody(const std::vector<Vec2>& points) const;
  bool Mirrored() const;
  void AddConvex(const std::vector<b2Vec2>& convex);
  void Create(const b2Shape& shape);
  void Reject(const std::string& why) const;

  Collider2D& collider_;
  BodyLink& link_;
  // Object-local to body-local: a 2x2 linear part and a translation.
  float m00_, m01_, m10_, m11_;
  b2Vec2 t_;
  int parts_ = 0;
};

}  // namespace vornik
