#pragma once
// Base of the widgets that react to touches. A widget that is not interactable shows
// its disabled tint and ignores presses (it still blocks the world behind it). While a
// finger holds it, it shows its pressed look: the pressed tint and a slight shrink.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};
  /// Scale of the widget while pressed.
  float pressedScale = 0.94f;

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// The tint the front-end applies to the widget's own graphic now.
  Color CurrentTint() const;
  /// The scale the front-end applies about the widget's pivot now.
  float CurrentScale() const { return pressed_ && IsInteractable() ? pressedScale : 1.0f; }

  // Called by the UI's pointer handling.
  virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
  virtual void OnDrag(Vec2 /*canvasPoint*/) {}
  virtual void OnClick() {}
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

}  // namespace vornik
