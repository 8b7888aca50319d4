#pragma once
// Paints a generated sprite into pixels: each shape layer is anti-aliased, filled with
// its colour, gradient or texture, given its bevel and outline, and composited over the
// layers below; cracks are drawn last, only where the sprite is already opaque. The
// same definition always paints the same pixels.
#include <cstdint>
#include <vector>

#include "engine/render/sprite_def.h"

namespace vornik {

struct RgbaImage {
  int width = 0;
  int height = 0;
  /// Rows from the top, 4 bytes per pixel (r, g, b, a), alpha not premultiplied.
  std::vector<uint8_t> pixels;

  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// The sprite's layers at its pixel size (empty for an image sprite).
RgbaImage RasterizeSprite(const SpriteDef& sprite);

/// A soft round dot, the default particle.
RgbaImage SoftDot(int size);

}  // namespace vornik
