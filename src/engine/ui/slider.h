#pragma once
// A value between minValue and maxValue set by dragging along the widget. fillRect is
// stretched from the start to the value and handleRect placed at it (their anchors are
// driven by the slider). Changing the value calls onValueChanged.
#include "engine/core/object.h"
#include "engine/scene/enum_names.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vornik {

class RectTransform;

VORNIK_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
 public:
  static constexpr const char* kWidgetName = "Slider";

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<Slider> onValueChanged;

  /// Clamps (and rounds with wholeNumbers), then calls the handlers if it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range.
  float normalizedValue() const;

  void OnPointerDown(Vec2 canvasPoint) override { OnDrag(canvasPoint); }
  void OnDrag(Vec2 canvasPoint) override;
  void Awake() override { SyncVisuals(); }
  void LateUpdate() override { SyncVisuals(); }

 private:
  float Fit(float v) const;
  void SyncVisuals();
};

}  // namespace vornik
