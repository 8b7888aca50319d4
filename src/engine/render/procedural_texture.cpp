/*
 * Builds colour patterns from an integer hash of grid points. ValueNoise blends hashed values at
 * the four corners around a point, Fbm layers that noise at rising frequency, and Cellular finds
 * the nearest of the centres scattered one to a grid cell. WoodAt and StoneAt combine these into
 * the colour at one layer-local point, adding a different constant to the fill's seed for each
 * ingredient so that their patterns don't line up.
 */
#include "engine/render/procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace vornik {

namespace {

// Coordinates become unsigned first, so negative cells and overflowing products wrap in a defined
// way.
uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps 24 bits, as many as a float holds exactly, so both 0 and 1 can be reached.
float Unit(uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }
float Fade(float t) { return t * t * (3 - 2 * t); }
Color MixC(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Shade(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }
Color Pick(const SpriteFill& f, size_t i, Color fallback) { return i < f.colors.size() ? f.colors[i] : fallback; }

}  // namespace

float ValueNoise(float x, float y, int seed) {
  // floor, not a plain cast: x = -0.3 belongs to cell -1 with fraction 0.7, whereas truncation
  // would fold the pattern around zero.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float tx = Fade(x - static_cast<float>(xi)), ty = Fade(y - static_cast<float>(yi));
  float a = Unit(Hash(xi, yi, seed)), b = Unit(Hash(xi + 1, yi, seed));
  float c = Unit(Hash(xi, yi + 1, seed)), d = Unit(Hash(xi + 1, yi + 1, seed));
  return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float Fbm(float x, float y, int seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + i * 101) * amp;
    norm += amp;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.3f;
    amp *= 0.5f;
  }
  // Dividing by the summed weights keeps the range: three octaves weigh 0.5 + 0.25 + 0.125 =
  // 0.875. With no octaves the result is 0.
  return norm > 0 ? sum / norm : 0;
}

CellSample Cellular(float x, float y, int seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  CellSample s{1e9f, 1e9f, 0};
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      uint32_t h = Hash(xi + i, yi + j, seed);
      float cx = static_cast<float>(xi + i) + 0.15f + 0.7f * Unit(h);
      // The hash is scrambled again for y; reusing it as it is would put all centres on their
      // cells' diagonals.
      float cy = static_cast<float>(yi + j) + 0.15f + 0.7f * Unit(h * 2654435761u + 1);
      float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d < s.f1) {
        // The old nearest becomes the second nearest, so it must be saved before f1 is
        // overwritten.
        s.f2 = s.f1;
        s.f1 = d;
        s.id = h;
      } else if (d < s.f2) {
        s.f2 = d;
      }
    }
  return s;
}

Color WoodAt(const SpriteFill& f, Vec2 l, float scale) {
  Color wood = Pick(f, 0, {0.62f, 0.42f, 0.22f, 1});
  Color grain = Pick(f, 1, Shade(wood, 0.72f));
  // Rings stretched along x and bent by low-frequency noise read as planed grain.
  float warp = Fbm(l.x / (scale * 3.5f), l.y / scale, f.seed, 3) * 2.2f;
  float rings = l.y / (scale * 0.22f) + warp * 3.0f;
  float band = 0.5f + 0.5f * std::sin(rings * 2 * kPi * 0.5f);
  // Cubing narrows the dark bands: a mid value of 0.5 drops to 0.125.
  band = std::pow(band, 3.0f);
  float fine = Fbm(l.x / (scale * 0.6f), l.y / (scale * 0.05f), f.seed + 9, 2);
  Color c = MixC(wood, grain, band * 0.65f + (fine - 0.5f) * 0.35f);
  if (f.colors.size() > 2) {
    // A few knots, where the grain swirls darker.
    CellSample k = Cellular(l.x / (scale * 2.5f), l.y / (scale * 1.2f), f.seed + 31);
    // Three zero bits pick about one cell in eight; the knot fades out at 0.22 cells from its
    // centre.
    if ((k.id & 7) == 0) c = MixC(c, f.colors[2], std::max(0.0f, 1 - k.f1 / 0.22f) * 0.9f);
  }
  return c;
}

Color StoneAt(const SpriteFill& f, Vec2 l, float scale) {
  Color a = Pick(f, 0, {0.6f, 0.6f, 0.62f, 1});
  Color mortar = Pick(f, 1, Shade(a, 0.55f));
  Color b = Pick(f, 2, Shade(a, 0.85f));
  float wx = l.x / scale + (Fbm(l.x / scale, l.y / scale, f.seed + 5, 2) - 0.5f) * 0.35f;
  float wy = l.y / (scale * 0.8f) + (Fbm(l.y / scale, l.x / scale, f.seed + 6, 2) - 0.5f) * 0.35f;
  CellSample s = Cellular(wx, wy, f.seed);
  Color stone = MixC(a, b, Unit(s.id));
  float speck = Fbm(l.x / (scale * 0.08f), l.y / (scale * 0.08f), f.seed + 11, 2);
  stone = Shade(stone, 0.88f + speck * 0.24f);
  // Lighter towards each stone's centre: rounded faces.
  stone = Shade(stone, 1.08f - std::min(s.f1, 0.7f) * 0.22f);
  // Zero where two cells meet. Mortar is full up to a difference of 0.03 and gone from 0.09.
  float edge = s.f2 - s.f1;
  float m = 1 - std::clamp((edge - 0.03f) / 0.06f, 0.0f, 1.0f);
  return MixC(stone, mortar, m);
}

}  // namespace vornik
