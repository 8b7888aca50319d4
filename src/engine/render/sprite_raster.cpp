/*
 * Paints a sprite's generated layers into an RGBA pixel buffer on the CPU. For each pixel,
 * PaintLayer maps the centre into the layer's own frame, asks LayerShape for a signed distance to
 * the edge, and derives coverage, bevel and outline from that single number. FillAt supplies the
 * colour and Over blends it onto what earlier layers left. Cracks come last, as line segments
 * grown by a seeded random walk, and touch only pixels that are already painted.
 */
#include "engine/render/sprite_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/procedural_texture.h"

namespace vornik {

namespace {

struct Rgba {
  float r, g, b, a;
};

float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Takes the smallest squared distance to any edge, with one square root at the end, and flips the
// sign for each edge crossed by a ray from the point. An odd number of crossings means inside,
// hence negative. Needs at least one corner.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  float d = Vec2::Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    // The floor under the divisor covers repeated corners, where the edge has zero length.
    float t = Clamp01(Vec2::Dot(w, e) / std::max(Vec2::Dot(e, e), 1e-12f));
    Vec2 b = w - e * t;
    d = std::min(d, Vec2::Dot(b, b));
    // One end of the edge counts and the other doesn't, so a ray through a shared corner isn't
    // counted twice.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

/// One layer, prepared: its frame in sprite world units and its outline polygon.
class LayerShape {
 public:
  // Keeps a reference to the shape, which must outlive this object.
  LayerShape(const SpriteShape& s, Vec2 spriteSize) : s_(s) {
    centre_ = {s.at.x * spriteSize.x, s.at.y * spriteSize.y};
    half_ = {s.size.x * spriteSize.x / 2, s.size.y * spriteSize.y / 2};
    // Negated because ToLocal undoes the rotation: at 90 degrees, a point straight above the
    // centre lands on local +x.
    float r = -s.rotation * kDeg2Rad;
    cs_ = std::cos(r);
    sn_ = std::sin(r);
    if (s.shape == ShapeKind::Polygon) {
      // ToLocal reads the centre and rotation, so those must be set before this loop.
      for (Vec2 p : s.points) poly_.push_back(ToLocal({p.x * spriteSize.x, p.y * spriteSize.y}));
    } else if (s.shape == ShapeKind::Star) {
      int n = std::max(2, s.count);
      // Tips and inner corners alternate, starting from the top; 5 points give 10 corners, 36
      // degrees apart before stretching to the extent.
      for (int i = 0; i < 2 * n; ++i) {
        float a = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(n);
        float k = i % 2 == 0 ? 1.0f : s.inner;
        poly_.push_back({std::cos(a) * half_.x * k, std::sin(a) * half_.y * k});
      }
    }
  }
  Vec2 ToLocal(Vec2 w) const {
    Vec2 d = w - centre_;
    return {d.x * cs_ - d.y * sn_, d.x * sn_ + d.y * cs_};
  }
  Vec2 half() const { return half_; }
  /// Signed distance in world units from a layer-local point, negative inside.
  float Distance(Vec2 l) const {
    switch (s_.shape) {
      case ShapeKind::Rect: {
        // Limited to the half extents: a radius of 0.5 on a 2 x 0.4 plank becomes 0.2.
        float r = std::min({s_.radius, half_.x, half_.y});
        Vec2 q{std::fabs(l.x) - half_.x + r, std::fabs(l.y) - half_.y + r};
        Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term counts outside the corner-shrunk box, the second inside it. At the centre
        // of a 2 x 0.4 plank with radius 0.05, q is (-0.95, -0.15), giving -0.15 - 0.05 = -0.2,
        // the depth below the nearer edge.
        return m.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
      }
      case ShapeKind::Ellipse: {
        Vec2 h{std::max(half_.x, 1e-6f), std::max(half_.y, 1e-6f)};
        float k0 = Vec2{l.x / h.x, l.y / h.y}.Magnitude();
        float k1 = Vec2{l.x / (h.x * h.x), l.y / (h.y * h.y)}.Magnitude();
        // At the centre k1 is zero and the division below would fail, so the depth is given
        // directly.
        if (k1 < 1e-9f) return -std::min(h.x, h.y);
        // An estimate of the distance for a stretched ellipse, but exact for a circle, where it
        // reduces to length minus radius.
        return k0 * (k0 - 1) / k1;
      }
      case ShapeKind::Ring: {
        // The smaller half extent sets the radius, so a ring stays round in a non-square box.
        float outer = std::min(half_.x, half_.y), inner = outer * s_.inner;
        float len = l.Magnitude();
        float d = std::max(len - outer, inner - len);
        float from = s_.arcFrom, to = s_.arcTo;
        if (to - from < 360) {
          // The angle is moved into the turn that starts at arcFrom, so an arc from 300 to 420
          // degrees contains 30, seen as 390.
          float a = std::atan2(l.y, l.x) * kRad2Deg;
          while (a < from) a += 360;
          while (a >= from + 360) a -= 360;
          if (a > to) {
            // Past the end of the arc: distance to the nearer end cap.
            float mid = (inner + outer) / 2, half = (outer - inner) / 2;
            Vec2 e1{std::cos(from * kDeg2Rad) * mid, std::sin(from * kDeg2Rad) * mid};
            Vec2 e2{std::cos(to * kDeg2Rad) * mid, std::sin(to * kDeg2Rad) * mid};
            // Distance to a disc as wide as the band, which gives the arc rounded ends.
            d = std::min(Vec2::Distance(l, e1), Vec2::Distance(l, e2)) - half;
          }
        }
        return d;
      }
      case ShapeKind::Polygon:
      case ShapeKind::Star: return PolygonDistance(l, poly_);
    }
    return 1;
  }

 private:
  const SpriteShape& s_;
  Vec2 centre_, half_;
  float cs_ = 1, sn_ = 0;
  std::vector<Vec2> poly_;
};

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }

Rgba Palette(const std::vector<Color>& colors, float t) {
  if (colors.empty()) return {1, 1, 1, 1};
  if (colors.size() == 1) return FromColor(colors[0]);
  // Colours sit at equal steps: with three colours, t = 0.75 becomes 1.5, halfway between the
  // second and third. The limit on i keeps i + 1 valid at t = 1.
  t = Clamp01(t) * static_cast<float>(colors.size() - 1);
  size_t i = std::min(static_cast<size_t>(t), colors.size() - 2);
  return Mix(FromColor(colors[i]), FromColor(colors[i + 1]), t - static_cast<float>(i));
}

Rgba FillAt(const SpriteFill& f, Vec2 local, Vec2 half) {
  auto col = [&](size_t i, Color fallback) { return FromColor(i < f.colors.size() ? f.colors[i] : fallback); };
  // The textures divide by the scale, so zero or negative values are raised to a small positive
  // one.
  float sc = std::max(f.scale, 1e-3f);
  switch (f.kind) {
    case FillKind::Solid: return col(0, {1, 1, 1, 1});
    case FillKind::Gradient: {
      float a = f.angle * kDeg2Rad;
      Vec2 dir{std::cos(a), std::sin(a)};
      // Half the box's reach along the gradient direction, so the colours run exactly from one
      // side to the other. At 90 degrees this is half.y: the bottom gets 0 and the top 1.
      float extent = std::fabs(dir.x) * half.x + std::fabs(dir.y) * half.y;
      return Palette(f.colors, 0.5f + Vec2::Dot(local, dir) / std::max(2 * extent, 1e-6f));
    }
    case FillKind::Radial:
      // The corners of a rectangle lie at about 1.41, which Palette clamps to the last colour.
      return Palette(f.colors, Vec2{local.x / std::max(half.x, 1e-6f), local.y / std::max(half.y, 1e-6f)}.Magnitude());
    case FillKind::Wood: return FromColor(WoodAt(f, local, sc));
    case FillKind::Stone: return FromColor(StoneAt(f, local, sc));
    case FillKind::Glass: {
      Rgba base = col(0, {0.72f, 0.9f, 0.98f, 0.42f});
      // Diagonal glints: light bands across the pane.
      float band = std::fmod(std::fabs(local.x * 0.8f + local.y * 1.6f + 1000 * sc), sc * 2.2f) / (sc * 2.2f);
      float glint = Smooth(0.0f, 0.05f, band) * (1 - Smooth(0.12f, 0.2f, band)) * 0.55f +
                    Smooth(0.3f, 0.32f, band) * (1 - Smooth(0.34f, 0.37f, band)) * 0.35f;
      Rgba hi = col(1, {1, 1, 1, 0.8f});
      return Mix(base, hi, glint);
    }
    case FillKind::Noise: {
      float n = Fbm(local.x / sc, local.y / sc, f.seed, 4);
      return Palette(f.colors, n);
    }
    case FillKind::Clouds: {
      float n = Fbm(local.x / sc, local.y / sc, f.seed, 5);
      float edge = Smooth(0.35f, 0.65f, n);
      Rgba c = Palette(f.colors, edge);
      // Thin noise also lowers the alpha, so gaps between clouds show what lies beneath.
      c.a *= edge;
      return c;
    }
    case FillKind::Grass: {
      // Blades along the top edge over a body that darkens downwards.
      float top = half.y - local.y;  // distance from the top edge
      // With y held constant the noise varies only along x, so each column has one blade height,
      // between 0.6 and 1.4 times the scale.
      float blade = Fbm(local.x / (sc * 0.15f), 0.5f, f.seed, 2);
      float grassDepth = sc * (0.6f + 0.8f * blade);
      // colors[0] is the grass; the rest shade the soil from the top down.
      std::vector<Color> soilColors(f.colors.size() > 1 ? f.colors.begin() + 1 : f.colors.begin(), f.colors.end());
      // With a single colour the soil list holds that same colour, so grass and soil differ only
      // by their shading.
      Rgba soil = Palette(soilColors, Clamp01((half.y - local.y) / std::max(2 * half.y, 1e-6f)));
      Rgba grass = col(0, {0.4f, 0.7f, 0.3f, 1});
      float n = Fbm(local.x / sc, local.y / sc, f.seed + 7, 3);
      grass = Mix(grass, {grass.r * 0.8f, grass.g * 0.85f, grass.b * 0.8f, 1}, n);
      soil = Mix(soil, {soil.r * 0.85f, soil.g * 0.85f, soil.b * 0.85f, 1}, Fbm(local.x / (sc * 0.3f), local.y / (sc * 0.3f), f.seed + 3, 3));
      return top < grassDepth ? grass : soil;
    }
  }
  return {1, 1, 1, 1};
}

// Source-over blending with colours not multiplied by alpha, hence the division by the resulting
// alpha. Half-opaque white over opaque black gives 128 in each colour channel and keeps alpha at
// 255.
void Over(uint8_t* px, Rgba c, float coverage) {
  float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  float da = px[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  auto ch = [&](int i, float s) {
    float d = px[i] / 255.0f;
    float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
    px[i] = static_cast<uint8_t>(Clamp01(o) * 255.0f + 0.5f);
  };
  ch(0, c.r);
  ch(1, c.g);
  ch(2, c.b);
  px[3] = static_cast<uint8_t>(Clamp01(oa) * 255.0f + 0.5f);
}

void PaintLayer(RgbaImage& img, const SpriteDef& def, const SpriteShape& s) {
  LayerShape shape(s, def.size);
  const float px = 1.0f / def.pixelsPerUnit;  // one pixel in world units
  const Vec2 half = shape.half();
  const Vec2 light = Vec2{-0.45f, 0.9f}.Normalized();
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Samples the pixel's centre. Image rows run downwards and world y upwards, so row 0 of a
      // 26-row image lies 25.5 pixels up.
      Vec2 w{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(img.height - y) - 0.5f) * px};
      Vec2 l = shape.ToLocal(w);
      float d = shape.Distance(l);
      // Turns the distance into a one-pixel soft edge: half covered on the edge itself, fully
      // covered half a pixel inside.
      float coverage = Clamp01(0.5f - d / px);
      if (coverage <= 0) continue;
      Rgba c = FillAt(s.fill, l, half);
      if (s.bevel > 0 && -d < s.bevel) {
        // The edge facing the light is lit, the opposite one shaded.
        float e = px * 0.75f;
        // Differences of the distance on either side give its slope, which points outwards for any
        // shape without shape-specific code.
        Vec2 n{shape.Distance({l.x + e, l.y}) - shape.Distance({l.x - e, l.y}),
               shape.Distance({l.x, l.y + e}) - shape.Distance({l.x, l.y - e})};
        n = n.Normalized();
        // Strongest at the edge, at most 0.32, and fading to nothing at the bevel's depth. A
        // negative value means the edge faces away from the light.
        float k = (1 - (-d) / s.bevel) * Vec2::Dot(n, light) * 0.32f;
        Rgba target = k > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
        c = Mix(c, target, std::fabs(k));
      }
      if (s.outlineWidth > 0 && s.outline.a > 0) {
        // Rises across one pixel centred on the outline's inner border.
        float t = Clamp01((d + s.outlineWidth) / px + 0.5f);
        c = Mix(c, FromColor(s.outline), t * s.outline.a);
        // Mixing alone leaves an outline too faint on a translucent fill: alpha 0.5 over 0.42
        // mixes to 0.46 and is raised here to 0.5.
        if (c.a < s.outline.a * t) c.a = s.outline.a * t;
      }
      c.a *= s.opacity;
      Over(img.At(x, y), c, coverage);
    }
  }
}

struct Segment {
  Vec2 a, b;
  float width;
};

// Walks 4 to 7 steps, turning a little and thinning each time. The generator state is passed by
// reference, so branches continue one sequence; adding or removing a random draw changes every
// crack that follows.
void Crack(std::vector<Segment>& out, Vec2 p, float angle, float len, float width, int depth, uint32_t& rng, Vec2 size) {
  auto rnd = [&rng]() {
    rng = rng * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
  };
  int steps = 4 + static_cast<int>(rnd() * 4);
  for (int i = 0; i < steps; ++i) {
    angle += (rnd() - 0.5f) * 1.1f;
    float l = len * (0.6f + rnd() * 0.6f);
    Vec2 q{p.x + std::cos(angle) * l, p.y + std::sin(angle) * l};
    out.push_back({p, q, width});
    // A branch turns about 50 degrees aside, is shorter and thinner, and uses up one level of
    // depth, which bounds the recursion.
    if (depth > 0 && rnd() < 0.3f) Crack(out, q, angle + (rnd() < 0.5f ? -0.9f : 0.9f), len * 0.7f, width * 0.7f, depth - 1, rng, size);
    p = q;
    width *= 0.88f;
    // Tested after the segment is stored, so a crack runs through the edge and doesn't stop short
    // of it.
    if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) break;
  }
}

void PaintCracks(RgbaImage& img, const SpriteDef& def) {
  const SpriteCracks& k = def.cracks;
  if (k.count <= 0) return;
  uint32_t rng = static_cast<uint32_t>(k.seed) * 2246822519u + 3266489917u;
  auto rnd = [&rng]() {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<Segment> segs;
  // Based mainly on the short side: a 2 x 0.4 plank gives 0.14 + 0.08 = 0.22 units per step before
  // variation.
  float len = std::min(def.size.x, def.size.y) * 0.35f + std::max(def.size.x, def.size.y) * 0.04f;
  for (int i = 0; i < k.count; ++i) {
    // Cracks start at an edge and run inwards.
    Vec2 start;
    float angle;
    float t = rnd();
    switch (static_cast<int>(rnd() * 4)) {
      case 0: start = {t * def.size.x, 0}; angle = kPi / 2; break;
      case 1: start = {t * def.size.x, def.size.y}; angle = -kPi / 2; break;
      case 2: start = {0, t * def.size.y}; angle = 0; break;
      default: start = {def.size.x, t * def.size.y}; angle = kPi; break;
    }
    // The random turn of up to half a radian either way still points inwards from the chosen edge.
    Crack(segs, start, angle + (rnd() - 0.5f), len, k.width, 2, rng, def.size);
  }
  const float px = 1.0f / def.pixelsPerUnit;
  for (const Segment& s : segs) {
    float pad = s.width + px;
    int x0 = std::max(0, static_cast<int>((std::min(s.a.x, s.b.x) - pad) / px));
    int x1 = std::min(img.width - 1, static_cast<int>((std::max(s.a.x, s.b.x) + pad) / px));
    // Rows count from the top, so the higher end of the segment gives the first row. The padding
    // leaves room for the width and the soft edge.
    int y0 = std::max(0, static_cast<int>(img.height - (std::max(s.a.y, s.b.y) + pad) / px));
    int y1 = std::min(img.height - 1, static_cast<int>(img.height - (std::min(s.a.y, s.b.y) - pad) / px));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint8_t* p = img.At(x, y);
        if (p[3] == 0) continue;
        Vec2 w{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(img.height - y) - 0.5f) * px};
        Vec2 e = s.b - s.a, v = w - s.a;
        float t = Clamp01(Vec2::Dot(v, e) / std::max(Vec2::Dot(e, e), 1e-12f));
        float d = (v - e * t).Magnitude() - s.width / 2;
        float cov = Clamp01(0.5f - d / px) * k.color.a;
        if (cov <= 0) continue;
        uint8_t keep = p[3];
        Over(p, {k.color.r, k.color.g, k.color.b, 1}, cov);
        p[3] = keep;  // a crack darkens the piece; it never adds to its outline
      }
  }
}

}  // namespace

RgbaImage RasterizeSprite(const SpriteDef& sprite) {
  RgbaImage img;
  // Sprites with an image file return an empty buffer; only layers are painted here.
  if (!sprite.image.empty()) return img;
  img.width = sprite.PixelWidth();
  img.height = sprite.PixelHeight();
  img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  // The pixel grid may be capped: paint at the grid's own density.
  SpriteDef fitted = sprite;
  // A 40 x 40 sprite at 64 pixels per unit is capped to 2048 pixels, so it is painted at 51.2.
  // Without this the layers would run off the grid.
  fitted.pixelsPerUnit = std::min(static_cast<float>(img.width) / sprite.size.x, static_cast<float>(img.height) / sprite.size.y);
  // List order is paint order, later layers covering earlier ones.
  for (const SpriteShape& s : sprite.layers) PaintLayer(img, fitted, s);
  PaintCracks(img, fitted);
  return img;
}

RgbaImage SoftDot(int size) {
  RgbaImage img;
  img.width = img.height = size;
  // Every pixel starts white, even those that end up transparent, so filtering between neighbours
  // brings no dark fringe.
  img.pixels.assign(static_cast<size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // Reaches zero at the inscribed circle, so the corners are fully transparent.
      float a = Clamp01(1 - r);
      img.At(x, y)[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.0f);
    }
  return img;
}

}  // namespace vornik
