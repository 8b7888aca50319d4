#pragma once
// The laid-out widgets of a canvas, in drawing order: for every active object under
// the canvas that has a RectTransform, its rectangle and the map from its own
// coordinates (origin at its pivot) to canvas units. The front-end draws from this
// list and the pointer test walks it backwards, so what is seen on top is what is hit.
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/affine2.h"

namespace vornik {

class Canvas;
class GameObject;
class RectTransform;

struct WidgetBox {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  /// Own coordinates to canvas units.
  Affine2 toCanvas;
  /// The rectangle in own coordinates (min is -pivot × size, max is (1 - pivot) × size).
  Vec2 min, max;
  /// The product of the alpha groups above and on the object.
  float alpha = 1;

  Vec2 size() const { return max - min; }
  /// Whether a canvas point lies inside the rectangle.
  bool Contains(Vec2 canvasPoint) const;
};

/// Lays out every widget of `canvas` for its current screen size.
std::vector<WidgetBox> LayoutCanvas(const Canvas& canvas);
/// The box of one widget, laid out on the canvas above it. False when it is on none
/// (or not active).
bool FindWidgetBox(GameObject& widget, WidgetBox& out);

}  // namespace vornik
