#pragma once
// Seeded noise and the procedural textures of generated sprites. Inputs are layer-local
// world units divided by the texture's feature size; every function is a pure function
// of its arguments, so a sprite paints the same on every run and machine.
#include <cstdint>

#include "engine/core/vector.h"
#include "engine/render/sprite_def.h"

namespace vornik {

/// Smooth value noise in [0, 1].
float ValueNoise(float x, float y, int seed);
/// Fractal sum of `octaves` layers of value noise, in [0, 1].
float Fbm(float x, float y, int seed, int octaves);

struct CellSample {
  float f1 = 0;   // distance to the nearest cell centre
  float f2 = 0;   // distance to the second nearest
  uint32_t id = 0;  // the nearest cell
};
/// Voronoi cells of unit size, jittered by `seed`.
CellSample Cellular(float x, float y, int seed);

/// Wood grain running along local x: colors[0] wood, colors[1] grain, colors[2] knots.
Color WoodAt(const SpriteFill& fill, Vec2 local, float scale);
/// Irregular stones with mortar: colors[0] and colors[2] stone shades, colors[1] mortar.
Color StoneAt(const SpriteFill& fill, Vec2 local, float scale);

}  // namespace vornik
