/*
 * Keeps component callbacks in step with whether an object is effectively active. SetActive and
 * re-parenting both lead to RefreshActive, which works from parent to children and calls Activate
 * or Deactivate on the components; AddComponent uses Activate too. While world_ is null the flags
 * still change, but neither path runs a hook.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace vornik {

namespace {
const std::string kNoTypeName;
}

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, in reverse order, while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, unsigned hooks,
                                    const std::string* typeName) {
  Component* c = component.get();
  c->owner_ = this;
  c->hooks_ = hooks;
  c->typeName_ = typeName ? typeName : &kNoTypeName;
  components_.push_back(std::move(component));
  if (world_) {
    world_->Register(*c);
    if (activeInHierarchy_) Activate(*c);
  }
  return c;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::Activate(Component& c) {
  if (c.destroyed_ || destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed the component or switched the object off, so the conditions are
    // checked again before OnEnable.
    if (c.destroyed_ || destroying_ || !activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    // Set before the hook runs, so a nested Activate cannot enable it twice; Deactivate relies on
    // it to pair each OnDisable with an OnEnable.
    c.enabledCalled_ = true;
    if (world_) world_->QueueStart(c);
    c.OnEnable();
  }
}

void GameObject::Deactivate(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void GameObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (world_) {
      // Index loop: a hook may add components to this object.
      for (size_t i = 0; i < components_.size(); ++i) {
        // The nested RefreshActive has already brought the components to the newer state; going on
        // would apply the stale one.
        if (activeInHierarchy_ != now) break;  // a hook flipped the object again
        Component& c = *components_[i];
        if (now) Activate(c); else Deactivate(c);
      }
    }
  }
  // Copy: a hook may re-parent children.
  std::vector<Transform*> children = transform_.children();
  for (Transform* c : children) c->gameObject().RefreshActive();
}

}  // namespace vornik
