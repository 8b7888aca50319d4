/*
 * Registers the three touch widgets and carries out their state changes. The notifying setters
 * store the new value, bring the visuals in line and only then call the handlers, so a handler
 * sees a finished state. A slider drag becomes a fraction of the widget's laid-out box and goes
 * through the same setter as a change from code. Because the headers also sync the visuals in
 * Awake and LateUpdate, a field written directly shows up too, though without calling handlers.
 */
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace vornik {

#define VORNIK_SELECTABLE_FIELDS                                                                    \
  VORNIK_FIELD(interactable), VORNIK_FIELD(normalColor), VORNIK_FIELD(pressedColor), VORNIK_FIELD(disabledColor), \
      VORNIK_FIELD(pressedScale)

VORNIK_COMPONENT(Button, VORNIK_SELECTABLE_FIELDS, VORNIK_FIELD(onClick), VORNIK_FIELD(escapeKey));
VORNIK_COMPONENT(Toggle, VORNIK_SELECTABLE_FIELDS, VORNIK_FIELD(isOn), VORNIK_FIELD(graphic),
                 VORNIK_FIELD(onValueChanged));
VORNIK_COMPONENT(Slider, VORNIK_SELECTABLE_FIELDS, VORNIK_FIELD(minValue), VORNIK_FIELD(maxValue), VORNIK_FIELD(value),
                 VORNIK_FIELD(wholeNumbers), VORNIK_FIELD(direction), VORNIK_FIELD(fillRect), VORNIK_FIELD(handleRect),
                 VORNIK_FIELD(onValueChanged));

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke(*this);
}

void Toggle::SetIsOn(bool on) {
  // Returning on an unchanged value also stops recursion: isOn is stored before the handlers run,
  // so one that sets the same state again ends here.
  if (on == isOn) return;
  isOn = on;
  SyncGraphic();
  onValueChanged.Invoke(*this);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  SyncGraphic();
}

void Toggle::SyncGraphic() {
  // This runs on every LateUpdate, so SetActive is called only when the object's own flag differs.
  if (GameObject* g = graphic.Get(); g && g->activeSelf() != isOn) g->SetActive(isOn);
}

float Slider::Fit(float v) const {
  // The limits are sorted because minValue may be the larger one, which gives a slider that counts
  // down.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Fit(v);
  if (v == value) return;
  value = v;
  SyncVisuals();
  onValueChanged.Invoke(*this);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Fit(v);
  SyncVisuals();
}

float Slider::normalizedValue() const {
  // The span keeps its sign so that reversed limits still work: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25. Equal limits give 0 instead of a division by zero.
  float span = maxValue - minValue;
  return span != 0 ? Clamp01((value - minValue) / span) : 0;
}

void Slider::OnDrag(Vec2 canvasPoint) {
  if (!IsInteractable()) return;
  WidgetBox box;
  if (!FindWidgetBox(gameObject(), box)) return;
  // The inverse map removes the widget's rotation and scale. Own coordinates start at the pivot,
  // hence the subtraction of box.min below: 200 wide with a centred pivot, local x 50 gives (50 +
  // 100) / 200 = 0.75.
  Vec2 local = box.toCanvas.Inverse().Apply(canvasPoint);
  Vec2 size = box.size();
  float tx = size.x > 0 ? (local.x - box.min.x) / size.x : 0;
  float ty = size.y > 0 ? (local.y - box.min.y) / size.y : 0;
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = tx; break;
    case SliderDirection::RightToLeft: t = 1 - tx; break;
    case SliderDirection::BottomToTop: t = ty; break;
    case SliderDirection::TopToBottom: t = 1 - ty; break;
  }
  SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::SyncVisuals() {
  float n = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float at = reversed ? 1 - n : n;
  // At n = 0.3 the fill spans 0 to 0.3 left to right, but 0.7 to 1 right to left, where `at` is
  // 0.7.
  if (RectTransform* f = fillRect.Get()) {
    if (horizontal) {
      f->anchorMin = {reversed ? at : 0, 0};
      f->anchorMax = {reversed ? 1 : at, 1};
    } else {
      f->anchorMin = {0, reversed ? at : 0};
      f->anchorMax = {1, reversed ? 1 : at};
    }
  }
  if (RectTransform* h = handleRect.Get()) {
    // Both anchors meet at `at` along the track, so the handle's length there comes from its
    // sizeDelta alone.
    h->anchorMin = horizontal ? Vec2{at, 0} : Vec2{0, at};
    h->anchorMax = horizontal ? Vec2{at, 1} : Vec2{1, at};
  }
}

}  // namespace vornik
