/*
 * Registers a canvas with the UiSystem when it wakes, lets its updates drive the shared pointer
 * handling, and derives the scale between screen pixels and canvas units.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_system.h"

namespace vornik {

VORNIK_COMPONENT(Canvas, VORNIK_FIELD(referenceResolution), VORNIK_FIELD(matchWidthOrHeight), VORNIK_FIELD(sortingOrder));

void Canvas::Awake() { UiSystem::Of(engine()).Add(this); }

void Canvas::Update() { UiSystem::Of(engine()).ProcessPointers(); }

float Canvas::scaleFactor() const {
  const Screen& s = engine().screen;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.width <= 0 || s.height <= 0) return 1;
  float lw = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // give lw = 1 and lh = -1, so a match of 0.5 yields 2^0 = 1.
  return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

Vec2 Canvas::size() const {
  const Screen& s = engine().screen;
  float k = scaleFactor();
  return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

}  // namespace vornik
