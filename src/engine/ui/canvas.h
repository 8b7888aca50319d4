#pragma once
// The root of a UI: its widgets are laid out on a reference resolution (1920×1080 by
// default) scaled to the screen, matching width and height by `matchWidthOrHeight`
// (0: width, 1: height, between: a blend in log space). Canvases draw over the world,
// in order of sortingOrder; widgets draw in tree order (later siblings on top).
// The canvas also drives the widgets' pointer handling each frame.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for the running game's screen.
  float scaleFactor() const;
  /// The canvas rectangle in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

  void Awake() override;
  void Update() override;
};

}  // namespace vornik
