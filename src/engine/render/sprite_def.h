#pragma once
// A sprite as the content describes it: its size in world units, its pivot, and either
// an image file or a stack of generated shape layers (filled with a colour, a gradient
// or a procedural texture such as wood grain, stone or glass), with optional cracks
// for damaged looks. Definitions live in content/sprites/*.json:
//
//   {"sprites": {
//     "wood_plank": {"size": [2, 0.4], "pixelsPerUnit": 64, "layers": [
//        {"shape": "Rect", "radius": 0.05, "outline": "#3b2410", "outlineWidth": 0.035,
//         "bevel": 0.06, "fill": {"kind": "Wood", "colors": ["#9c6a35", "#7a4d22"], "scale": 0.3}}]},
//     "wood_plank_cracked": {"base": "wood_plank", "cracks": {"count": 3, "seed": 4}},
//     "logo": {"size": [4, 2], "image": "images/logo.png"}}}
//
// Positions and sizes inside a sprite are fractions of the sprite's size (0..1, origin
// bottom left); widths and radii are world units, so outlines look alike on every piece.
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/scene/enum_names.h"

namespace vornik {

VORNIK_ENUM(ShapeKind, Rect, Ellipse, Polygon, Star, Ring)
/// Solid: colors[0]. Gradient: colors spread along `angle`. Radial: centre to edge.
/// Wood, Stone, Glass, Noise, Clouds, Grass: procedural textures of colors[0..].
VORNIK_ENUM(FillKind, Solid, Gradient, Radial, Wood, Stone, Glass, Noise, Clouds, Grass)

struct SpriteFill {
  FillKind kind = FillKind::Solid;
  std::vector<Color> colors;
  float angle = 90;  // Gradient direction in degrees, 90: from bottom (colors[0]) to top
  float scale = 0.5f;  // feature size of textures, world units
  int seed = 1;
};

struct SpriteShape {
  ShapeKind shape = ShapeKind::Rect;
  Vec2 at{0.5f, 0.5f};   // centre
  Vec2 size{1, 1};       // Rect, Ellipse, Star, Ring: extent
  float rotation = 0;    // degrees, counter-clockwise
  float radius = 0;      // Rect corner radius, world units
  std::vector<Vec2> points;  // Polygon corners (fractions of the sprite size)
  int count = 5;         // Star points
  float inner = 0.5f;    // Star inner radius, Ring hole, as a fraction of the outer
  float arcFrom = 0;     // Ring: the part from arcFrom to arcTo degrees is drawn
  float arcTo = 360;
  SpriteFill fill;
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;  // world units, drawn inside the shape's edge
  float bevel = 0;         // world units of lit upper edge and shaded lower edge
  float opacity = 1;
};

struct SpriteCracks {
  int count = 0;
  int seed = 1;
  Color color{0.1f, 0.07f, 0.05f, 0.85f};
  float width = 0.025f;  // world units
};

struct SpriteDef {
  std::string name;
  std::string file;  // where it was defined, for messages
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 64;
  std::string image;  // content-relative image file, drawn instead of the layers
  std::string base;   // start from this sprite's layers (and size) and add to them
  std::vector<SpriteShape> layers;
  SpriteCracks cracks;
  /// Nine-slice borders in texture pixels (left, bottom, right, top): UI images of
  /// type Sliced keep them unscaled. Empty: no slicing.
  std::vector<float> border;
  /// The description as the content gives it, its base's first: everything that
  /// decides its pixels, which its baked picture is keyed by.
  std::string definition;

  int PixelWidth() const;
  int PixelHeight() const;
};

}  // namespace vornik
