#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace vornik {

VORNIK_SUBSYSTEM(UiSystem);

namespace {

bool TakesTouches(const WidgetBox& b) {
  if (b.alpha <= 0) return false;
  for (auto* g : b.object->GetComponents<Graphic>())
    if (g->raycastTarget && g->enabled()) return true;
  return false;
}

Selectable* OwningSelectable(GameObject* hit) { return hit ? hit->GetComponentInParent<Selectable>() : nullptr; }

Vec2 CanvasPointFor(const Selectable& s, Vec2 screen) {
  for (Transform* t = s.gameObject().transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c->ScreenToCanvas(screen);
  return screen;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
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
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::EndOfFrame() {
  // Entries die only when the world frees something; the list skips dead ones anyway.
  if (engine_.world.freePasses() == purgedAt_) return;
  purgedAt_ = engine_.world.freePasses();
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

GameObject* UiSystem::WidgetAt(Vec2 screen) const {
  auto canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Vec2 p = (*it)->ScreenToCanvas(screen);
    auto boxes = LayoutCanvas(**it);
    for (auto b = boxes.rbegin(); b != boxes.rend(); ++b)
      if (TakesTouches(*b) && b->Contains(p)) return b->object;
  }
  return nullptr;
}

void UiSystem::ProcessPointers() {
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
    if (!s) {
      pressed_.erase(it);
      continue;
    }
    bool over = OwningSelectable(WidgetAt(t.position)) == s;
    switch (t.phase) {
      case TouchPhase::Moved:
        s->SetPressed(over);
        s->OnDrag(CanvasPointFor(*s, t.position));
        break;
      case TouchPhase::Stationary: s->SetPressed(over); break;
      case TouchPhase::Ended:
        s->SetPressed(false);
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
  clickListeners_.push_back({owner.LifeToken(), std::move(listener)});
}

void UiSystem::Clicked(Selectable& s) {
  s.OnClick();
  std::erase_if(clickListeners_, [](const ClickListener& l) { return l.owner.expired(); });
  for (size_t i = 0; i < clickListeners_.size(); ++i) clickListeners_[i].call(s);
}

bool UiSystem::PressEscapeButton() {
  auto canvases = Canvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    auto boxes = LayoutCanvas(**it);
    for (auto b = boxes.rbegin(); b != boxes.rend(); ++b) {
      auto* button = b->object->GetComponent<Button>();
      if (button && button->escapeKey && button->IsInteractable() && b->alpha > 0) {
        Clicked(*button);
        return true;
      }
    }
  }
  return false;
}

}  // namespace vornik
