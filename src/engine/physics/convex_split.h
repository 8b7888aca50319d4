#pragma once
// Splits a simple polygon into convex parts that Box2D can hold. Internal to the
// physics files.
#include <vector>

#include <box2d/box2d.h>

namespace vornik {

/// The enclosed area, positive for counter-clockwise corners.
float SignedArea(const std::vector<b2Vec2>& polygon);

/// True when no two edges of the closed outline meet other than neighbours at their
/// shared corner: an outline that crosses or touches itself is not simple.
bool IsSimple(const std::vector<b2Vec2>& polygon);

/// `polygon` is counter-clockwise without repeated points. A convex polygon is cut
/// into fans of at most `maxCorners` corners; a concave one into triangles (parts
/// under `minArea`, slivers of nearly collinear corners, are dropped). False when the
/// outline crosses itself.
bool SplitConvex(const std::vector<b2Vec2>& polygon, int maxCorners, float minArea,
                 std::vector<std::vector<b2Vec2>>& parts);

}  // namespace vornik
