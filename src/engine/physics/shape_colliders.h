#pragma once
// The concrete collision shapes. Each one's geometry fields are its content fields;
// once the shape exists, change them through the setters (which rebuild it).
#include <vector>

#include "engine/physics/collider2d.h"

namespace vornik {

class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in local units, centred on the offset.
  Vec2 size{1, 1};
  void SetSize(Vec2 s);

 protected:
  void BuildShape(ShapeBuilder2D& builder) const override;
  const char* ShapeName() const override { return "BoxCollider2D"; }
};

class CircleCollider2D : public Collider2D {
 public:
  /// Scaled by the larger of the object's two scale factors.
  float radius = 0.5f;
  void SetRadius(float r);

 protected:
  void BuildShape(ShapeBuilder2D& builder) const override;
  const char* ShapeName() const override { return "CircleCollider2D"; }
};

class PolygonCollider2D : public Collider2D {
 public:
  /// The corners of a simple polygon in order (either winding); concave shapes and
  /// shapes of more than 8 corners are split into convex parts.
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  void SetPoints(std::vector<Vec2> p);

 protected:
  void BuildShape(ShapeBuilder2D& builder) const override;
  const char* ShapeName() const override { return "PolygonCollider2D"; }
};

/// An open line of two-sided segments (ground profiles, thin walls).
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  void SetPoints(std::vector<Vec2> p);

 protected:
  void BuildShape(ShapeBuilder2D& builder) const override;
  const char* ShapeName() const override { return "EdgeCollider2D"; }
};

/// A smooth chain of one-sided segments, open or looped: bodies slide along it without
/// catching on the joins. It faces to the left of the direction of the points and
/// stops only what comes from that side: a line drawn left to right is a floor seen
/// from above, a clockwise loop a solid outline, a counter-clockwise loop a container.
class ChainCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  bool loop = false;
  void SetPoints(std::vector<Vec2> p, bool loop);

 protected:
  void BuildShape(ShapeBuilder2D& builder) const override;
  const char* ShapeName() const override { return "ChainCollider2D"; }
};

}  // namespace vornik
