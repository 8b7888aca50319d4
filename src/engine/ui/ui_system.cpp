/*
 * Finds the widget under a screen point and turns touches into presses, drags and clicks. Canvases
 * add themselves to a shared list, which is filtered and sorted whenever a hit test or the Escape
 * key needs it. WidgetAt lays those canvases out and searches from the topmost down; the input's
 * widget test and ProcessPointers both rely on it, so they agree on what a touch hits. A press is
 * remembered by finger id until it ends, is canceled or its widget is gone. Clicks from touches
 * and from Escape both go through Clicked, so listeners hear of either.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace vornik {

VORNIK_SUBSYSTEM(UiSystem);

namespace {

// A fully transparent widget blocks nothing, even with raycastTarget set. One enabled graphic that
// takes touches is enough.
bool TakesTouches(const WidgetBox& b) {
  if (b.alpha <= 0) return false;
  for (auto* g : b.object->GetComponents<Graphic>())
    if (g->raycastTarget && g->enabled()) return true;
  return false;
}

Selectable* OwningSelectable(GameObject* hit) { return hit ? hit->GetComponentInParent<Selectable>() : nullptr; }

// Widgets hold no link to their canvas, so the nearest one is looked up through the parents.
// Without a canvas the screen point is returned unscaled.
Vec2 CanvasPointFor(const Selectable& s, Vec2 screen) {
  for (Transform* t = s.gameObject().transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c->ScreenToCanvas(screen);
  return screen;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // The callback captures this, so the destructor has to replace it before the object goes away.
  engine_.input.SetWidgetHitTest([this](Vec2 p) { return WidgetAt(p) != nullptr; });
}

UiSystem::~UiSystem() { engine_.input.SetWidgetHitTest({}); }

UiSystem& UiSystem::Of(Engine& engine) { return *engine.GetSubsystem<UiSystem>(); }

void UiSystem::Add(Canvas* canvas) { canvases_.push_back(canvas); }

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  out.reserve(canvases_.size());
  for (auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && !c->gameObject().IsDestroying()) out.push_back(c);
  // The stable sort keeps canvases of equal sortingOrder in the order they were added, so drawing
  // ties do not change between calls.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// The count of free passes tells whether anything was freed since the last purge; while it is
// unchanged the list is not scanned.
void UiSystem::EndOfFrame() {
  // Entries die only when the world frees something; the list skips dead ones anyway.
  if (engine_.world.freePasses() == purgedAt_) return;
  purgedAt_ = engine_.world.freePasses();
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

namespace {

/// A widget's rectangle in canvas units (the bounds of its corners), grown about its
/// centre to at least `least` in each direction.
struct Target {
  Vec2 lo, hi;
  float DistanceTo(Vec2 p) const {
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::hypot(dx, dy);
  }
};

// All four corners are mapped because toCanvas may rotate the box: a square of side 100 turned by
// 45 degrees has bounds about 141 wide. The minimum applies to each axis separately, so a 40 by
// 100 box with least 60 becomes 60 by 100 about the same centre.
Target TouchTargetOf(const WidgetBox& b, float least) {
  Vec2 corners[4] = {b.toCanvas.Apply(b.min), b.toCanvas.Apply({b.max.x, b.min.y}), b.toCanvas.Apply(b.max),
                     b.toCanvas.Apply({b.min.x, b.max.y})};
  Target t{corners[0], corners[0]};
  for (Vec2 c : corners) {
    t.lo = {std::min(t.lo.x, c.x), std::min(t.lo.y, c.y)};
    t.hi = {std::max(t.hi.x, c.x), std::max(t.hi.y, c.y)};
  }
  const Vec2 centre = (t.lo + t.hi) * 0.5f;
  const Vec2 half{std::max(t.hi.x - t.lo.x, least) / 2, std::max(t.hi.y - t.lo.y, least) / 2};
  return {centre - half, centre + half};
}

bool IsTouchTarget(const WidgetBox& b) {
  if (b.alpha <= 0) return false;
  // A widget that cannot be used now (greyed out) still takes its touches, which
  // then do nothing, rather than letting them through to what lies behind it.
  const Selectable* s = b.object->GetComponent<Selectable>();
  return s && s->isActiveAndEnabled();
}

}  // namespace

GameObject* UiSystem::WidgetAt(Vec2 screen) const {
  auto canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Vec2 p = (*it)->ScreenToCanvas(screen);
    // The minimum is in screen pixels while the boxes are in canvas units. At a scale factor of 2,
    // the same finger size covers half as many units.
    const float least = kMinTouchTarget / (*it)->scaleFactor();
    auto boxes = LayoutCanvas(**it);
    // From the top down: what is under the finger is hit, unless it is a plain graphic
    // (a panel) and a widget drawn above it is within a finger's reach of the point;
    // of several such, the nearest.
    const WidgetBox* near = nullptr;
    float nearest = 0;
    for (auto b = boxes.rbegin(); b != boxes.rend(); ++b) {
      // The first touch-taking box under the point ends the search. A candidate found above it
      // wins only if this box belongs to no Selectable, so a button that is hit directly is not
      // overruled by the enlarged area of a neighbour.
      if (TakesTouches(*b) && b->Contains(p)) return near && !OwningSelectable(b->object) ? near->object : b->object;
      if (!IsTouchTarget(*b)) continue;
      const Target t = TouchTargetOf(*b, least);
      const float d = t.DistanceTo(p);
      if (p.x >= t.lo.x && p.x <= t.hi.x && p.y >= t.lo.y && p.y <= t.hi.y && (!near || d < nearest)) {
        near = &*b;
        nearest = d;
      }
    }
    // A candidate on this canvas is returned before lower canvases are looked at.
    if (near) return near->object;
  }
  return nullptr;
}

void UiSystem::ProcessPointers() {
  // Every canvas calls this from its Update; the frame number makes the later calls of a frame do
  // nothing, so a touch is not handled twice.
  if (processedFrame_ == engine_.time.frameCount()) return;
  processedFrame_ = engine_.time.frameCount();
  for (const Touch& t : engine_.input.touches()) {
    if (t.phase == TouchPhase::Began) {
      // A finger id reused before its end was seen starts afresh.
      if (auto old = pressed_.find(t.fingerId); old != pressed_.end()) {
        if (Selectable* s = old->second.Get()) s->SetPressed(false);
        pressed_.erase(old);
      }
      Selectable* s = OwningSelectable(WidgetAt(t.position));
      // A widget that is not interactable gets no entry in pressed_, so the later phases of this
      // touch are ignored as well.
      if (s && s->IsInteractable()) {
        pressed_[t.fingerId] = s;
        s->SetPressed(true);
        s->OnPointerDown(CanvasPointFor(*s, t.position));
      }
      continue;
    }
    auto it = pressed_.find(t.fingerId);
    if (it == pressed_.end()) continue;
    Selectable* s = it->second.Get();
    // The widget was destroyed while the finger held it; dropping the entry ends the press without
    // a click.
    if (!s) {
      pressed_.erase(it);
      continue;
    }
    // Compares owners rather than the objects hit, so sliding from a button's background onto its
    // label still counts as over it.
    bool over = OwningSelectable(WidgetAt(t.position)) == s;
    switch (t.phase) {
      case TouchPhase::Moved:
        s->SetPressed(over);
        // The drag goes on when the finger leaves the widget, so a slider keeps following it; only
        // the pressed look depends on over.
        s->OnDrag(CanvasPointFor(*s, t.position));
        break;
      case TouchPhase::Stationary: s->SetPressed(over); break;
      case TouchPhase::Ended:
        s->SetPressed(false);
        // The press is cleared before the click runs, so handlers find the widget released and the
        // finger forgotten. Interactable is tested again because it may have changed since the
        // press began.
        pressed_.erase(it);
        if (over && s->IsInteractable()) Clicked(*s);
        break;
      case TouchPhase::Canceled:
        s->SetPressed(false);
        pressed_.erase(it);
        break;
      case TouchPhase::Began: break;
    }
  }
}

void UiSystem::AddClickListener(const Object& owner, std::function<void(Selectable&)> listener) {
  // The life token ties the listener to its owner, which therefore need not unregister.
  clickListeners_.push_back({owner.LifeToken(), std::move(listener)});
}

void UiSystem::Clicked(Selectable& s) {
  s.OnClick();
  // Purged after OnClick, so a listener whose owner died in the widget's own handlers is not
  // called.
  std::erase_if(clickListeners_, [](const ClickListener& l) { return l.owner.expired(); });
  for (size_t i = 0; i < clickListeners_.size(); ++i) clickListeners_[i].call(s);
}

bool UiSystem::PressEscapeButton() {
  auto canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    auto boxes = LayoutCanvas(**it);
    for (auto b = boxes.rbegin(); b != boxes.rend(); ++b) {
      auto* button = b->object->GetComponent<Button>();
      // A button that is transparent or not interactable is passed over, and the search goes on to
      // those below it. The first match alone is clicked, so one key press closes one dialog.
      if (button && button->escapeKey && button->IsInteractable() && b->alpha > 0) {
        Clicked(*button);
        return true;
      }
    }
  }
  return false;
}

}  // namespace vornik
