/*
 * Checks collider geometry and turns it into Box2D fixtures on the carrying body. The constructor
 * works out one transform from the shape's object to the body, and the Add methods send their
 * points through it, test the result and hand each accepted shape to Create. Testing comes after
 * the transform because the size limits apply to scaled geometry. The Problem functions need no
 * builder, so geometry can be judged by the same rules without a body.
 */
#include "engine/physics/shape_builder2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_link.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/convex_split.h"
#include "engine/core/maths.h"

namespace vornik {

namespace {

// Box2D merges points closer than half a slop and refuses shorter edges.
constexpr float kWeld = 0.5f * b2_linearSlop;
// Corners can lie far apart and still be almost on one line; this limit refuses such slivers.
constexpr float kMinArea = 1e-5f;

/// Drops points that coincide with the one before (and, for closed shapes, the last
/// one that coincides with the first).
std::vector<b2Vec2> Welded(const std::vector<b2Vec2>& in, float distance, bool closed) {
  std::vector<b2Vec2> out;
  // Each point is compared with the last one kept, not with its neighbour in the input. With
  // distance 0.01, points at x = 0, 0.004, 0.008 and 0.012 leave 0 and 0.012, so a run of tiny
  // steps does not vanish altogether.
  for (const b2Vec2& p : in)
    if (out.empty() || b2DistanceSquared(out.back(), p) > distance * distance) out.push_back(p);
  if (closed && out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= distance * distance) out.pop_back();
  return out;
}

std::string Metres(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

}  // namespace

std::string PolygonProblem(std::vector<b2Vec2> outline, std::vector<std::vector<b2Vec2>>* convex) {
  std::vector<b2Vec2> poly = Welded(outline, kWeld * 4, true);
  if (poly.size() < 3)
    return "as scaled, fewer than 3 of its corners lie the physics engine's smallest size (" + Metres(kWeld * 4) +
           " m) apart";
  // Either winding is accepted: a clockwise outline has a negative area and is turned round, so
  // the comparison with kMinArea below works for both.
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  if (SignedArea(poly) < kMinArea) return "as scaled, the polygon has no area";
  if (!IsSimple(poly)) return "the polygon's outline crosses itself";
  std::vector<std::vector<b2Vec2>> parts;
  if (!SplitConvex(poly, b2_maxPolygonVertices, kMinArea, parts)) return "the polygon's outline crosses itself";
  // Filled only on success; after a problem the caller's list is as it was.
  if (convex) *convex = std::move(parts);
  return {};
}

std::string CircleProblem(float radius) {
  // Written as a negation so that a NaN radius is refused as well.
  if (!(radius > b2_linearSlop))
    return "as scaled, radius " + Metres(radius) + " is below the physics engine's smallest size (" +
           Metres(b2_linearSlop) + " m)";
  return {};
}

std::string LineProblem(const std::vector<b2Vec2>& points, bool loop) {
  const std::size_t least = loop ? 3 : 2;
  if (Welded(points, b2_linearSlop * 2, loop).size() < least)
    return "as scaled, fewer than " + std::to_string(least) + " of its points lie the physics engine's smallest size (" +
           Metres(b2_linearSlop * 2) + " m) apart";
  return {};
}

ShapeBuilder2D::ShapeBuilder2D(Collider2D& collider, BodyLink& link) : collider_(collider), link_(link) {
  // Object-local → world is affine (Transform includes scale); world → body-local uses
  // the body object's pose, which the body takes on before the next step.
  const Transform& shapeT = collider.gameObject().transform();
  const Transform& bodyT = link.owner->transform();
  // The images of the origin and the two unit points give the translation and the columns of the
  // matrix. Only the body's rotation and position are undone, as a Box2D body has no scale; the
  // scale stays in the matrix. For a shape scaled by 2 and turned 90° with its body, ex is (0, 2),
  // and turning it back by 90° gives (2, 0).
  Vec2 o = shapeT.TransformPoint({0, 0, 0}).xy();
  Vec2 ex = shapeT.TransformPoint({1, 0, 0}).xy() - o;
  Vec2 ey = shapeT.TransformPoint({0, 1, 0}).xy() - o;
  float angle = -bodyT.rotation() * kB2Deg2Rad;
  float c = ombrix::Cos(angle), s = ombrix::Sin(angle);
  auto rot = [c, s](Vec2 v) { return Vec2{c * v.x - s * v.y, s * v.x + c * v.y}; };
  Vec2 rx = rot(ex), ry = rot(ey);
  m00_ = rx.x, m10_ = rx.y, m01_ = ry.x, m11_ = ry.y;
  Vec2 t = rot(o - bodyT.position().xy());
  t_.Set(t.x, t.y);
}

b2Vec2 ShapeBuilder2D::ToBody(Vec2 p) const {
  return {m00_ * p.x + m01_ * p.y + t_.x, m10_ * p.x + m11_ * p.y + t_.y};
}

std::vector<b2Vec2> ShapeBuilder2D::ToBody(const std::vector<Vec2>& points) const {
  std::vector<b2Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(ToBody(p));
  return out;
}

// The determinant is negative when one axis is flipped: scale (-1, 1) gives -1. Flipping both
// gives 1, which is a half turn and no mirroring.
bool ShapeBuilder2D::Mirrored() const { return m00_ * m11_ - m01_ * m10_ < 0; }

void ShapeBuilder2D::Reject(const std::string& why) const {
  Log(std::string(collider_.ShapeName()) + " on \"" + collider_.gameObject().name + "\": " + why +
      "; the shape is left out");
}

void ShapeBuilder2D::Create(const b2Shape& shape) {
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = collider_.density();
  fd.friction = collider_.friction();
  fd.restitution = collider_.restitution();
  fd.isSensor = collider_.isTrigger();
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
  // CreateFixture clones the shape, so callers may pass a local one. The fixture keeps a plain
  // pointer to the collider and must not outlive it.
  collider_.fixtures_.push_back(link_.body->CreateFixture(&fd));
  // A chain is one fixture but counts one part per edge: 4 points in an open chain add 3.
  parts_ += shape.GetChildCount();
}

void ShapeBuilder2D::AddCircle(Vec2 center, float radius) {
  // Circles cannot become ellipses, so the larger axis scale decides: radius 1 under scale (2,
  // 0.5) becomes 2.
  float scale = std::max(ombrix::Hypot(m00_, m10_), ombrix::Hypot(m01_, m11_));
  float r = radius * scale;
  if (std::string problem = CircleProblem(r); !problem.empty()) return Reject(problem);
  b2CircleShape circle;
  circle.m_p = ToBody(center);
  circle.m_radius = r;
  Create(circle);
}

void ShapeBuilder2D::AddConvex(const std::vector<b2Vec2>& convex) {
  b2PolygonShape polygon;
  // The split was given b2_maxPolygonVertices as its limit, the most that Set accepts.
  polygon.Set(convex.data(), static_cast<int32>(convex.size()));
  Create(polygon);
}

void ShapeBuilder2D::AddPolygon(const std::vector<Vec2>& points) {
  std::vector<std::vector<b2Vec2>> parts;
  // The whole outline is judged before the first part is made, so a refused polygon leaves no
  // fixtures behind.
  if (std::string problem = PolygonProblem(ToBody(points), &parts); !problem.empty()) return Reject(problem);
  for (auto& part : parts) AddConvex(part);
}

void ShapeBuilder2D::AddSegments(const std::vector<Vec2>& points) {
  std::vector<b2Vec2> line = Welded(ToBody(points), b2_linearSlop * 2, false);
  if (std::string problem = LineProblem(line, false); !problem.empty()) return Reject(problem);
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(line[i], line[i + 1]);
    Create(edge);
  }
}

void ShapeBuilder2D::AddChain(const std::vector<Vec2>& points, bool loop) {
  std::vector<b2Vec2> chain = Welded(ToBody(points), b2_linearSlop * 2, loop);
  if (std::string problem = LineProblem(chain, loop); !problem.empty()) return Reject(problem);
  // Box2D's chains face right of their direction; ours face left, as authored (a
  // mirrored object flips the side once more).
  if (!Mirrored()) std::reverse(chain.begin(), chain.end());
  b2ChainShape shape;
  if (loop) {
    // CreateLoop adds the closing edge itself, so the first point must not be repeated at the end;
    // the closed welding above drops such a copy.
    shape.CreateLoop(chain.data(), static_cast<int32>(chain.size()));
  } else {
    // An open chain needs a neighbour point beyond each end for smooth collisions. Each is the end
    // continued straight on: (0, 0), (1, 0) gets (-1, 0) and (2, 0). LineProblem has made sure of
    // the two points read here.
    b2Vec2 prev = chain[0] + (chain[0] - chain[1]);
    b2Vec2 next = chain.back() + (chain.back() - chain[chain.size() - 2]);
    shape.CreateChain(chain.data(), static_cast<int32>(chain.size()), prev, next);
  }
  Create(shape);
}

}  // namespace vornik
