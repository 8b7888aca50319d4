#include "engine/physics/convex_split.h"

#include <algorithm>
#include <cmath>

namespace vornik {

namespace {

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); }

bool IsConvex(const std::vector<b2Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

bool InsideTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Orientation of c against the line a→b, in double so that the sign is reliable.
int Side(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  const double v = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// c on the segment a-b, given that the three are collinear.
bool Within(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(const b2Vec2& p1, const b2Vec2& p2, const b2Vec2& q1, const b2Vec2& q2) {
  const int d1 = Side(q1, q2, p1), d2 = Side(q1, q2, p2), d3 = Side(p1, p2, q1), d4 = Side(p1, p2, q2);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && Within(q1, q2, p1)) || (d2 == 0 && Within(q1, q2, p2)) || (d3 == 0 && Within(p1, p2, q1)) ||
         (d4 == 0 && Within(p1, p2, q2));
}

}  // namespace

bool IsSimple(const std::vector<b2Vec2>& polygon) {
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2& a = polygon[i];
    const b2Vec2& b = polygon[(i + 1) % n];
    // Edges i and j are neighbours when j is i + 1 or, around the end, i - 1.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsMeet(a, b, polygon[j], polygon[(j + 1) % n])) return false;
    }
  }
  return true;
}

float SignedArea(const std::vector<b2Vec2>& polygon) {
  float twice = 0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) twice += b2Cross(polygon[i], polygon[(i + 1) % n]);
  return twice * 0.5f;
}

bool SplitConvex(const std::vector<b2Vec2>& polygon, int maxCorners, float minArea,
                 std::vector<std::vector<b2Vec2>>& parts) {
  parts.clear();
  const size_t n = polygon.size();
  if (n < 3) return false;
  if (IsConvex(polygon)) {
    if (static_cast<int>(n) <= maxCorners) {
      parts.push_back(polygon);
      return true;
    }
    // Fans from the first corner, each sharing an edge with the next.
    for (size_t start = 1; start + 1 < n; start += static_cast<size_t>(maxCorners - 2)) {
      std::vector<b2Vec2> fan{polygon[0]};
      for (size_t i = start; i < n && fan.size() < static_cast<size_t>(maxCorners); ++i) fan.push_back(polygon[i]);
      if (fan.size() >= 3 && SignedArea(fan) >= minArea) parts.push_back(std::move(fan));
    }
    return true;
  }
  // Ear clipping: cut off a corner whose triangle holds no other corner, until three
  // remain. A pass without an ear means the outline crosses itself.
  std::vector<b2Vec2> rest = polygon;
  while (rest.size() > 3) {
    bool clipped = false;
    const size_t m = rest.size();
    for (size_t i = 0; i < m && !clipped; ++i) {
      const b2Vec2& a = rest[(i + m - 1) % m];
      const b2Vec2& b = rest[i];
      const b2Vec2& c = rest[(i + 1) % m];
      if (Cross(a, b, c) <= 0) continue;  // reflex or straight corner
      bool empty = true;
      for (size_t j = 0; j < m && empty; ++j) {
        if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
        if (InsideTriangle(rest[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      std::vector<b2Vec2> tri{a, b, c};
      if (SignedArea(tri) >= minArea) parts.push_back(std::move(tri));
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) {
      // Only straight corners may be left (collinear runs): drop one and go on.
      bool dropped = false;
      for (size_t i = 0; i < rest.size() && !dropped; ++i) {
        const size_t k = rest.size();
        if (std::abs(Cross(rest[(i + k - 1) % k], rest[i], rest[(i + 1) % k])) <= 1e-7f) {
          rest.erase(rest.begin() + static_cast<long>(i));
          dropped = true;
        }
      }
      if (!dropped) {
        parts.clear();
        return false;
      }
    }
  }
  if (SignedArea(rest) >= minArea) parts.push_back(rest);
  return !parts.empty();
}

}  // namespace vornik
