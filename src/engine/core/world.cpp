/*
 * Owns the objects in creation order and keeps raw-pointer lists of the components that have each
 * per-frame hook. A component enters those lists through Register, waits in the start queue, and
 * is updated only after RunStarts has started it. Destroy marks and queues; FreeDestroyed later
 * delivers the last callbacks, clears the raw pointers and then releases the memory. Callbacks may
 * create or destroy objects at almost any point, which explains the index loops and the repeated
 * flag checks.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/time.h"

namespace vornik {

// Uses the normal destruction path, so OnDisable and OnDestroy are still delivered at shutdown,
// before the marked objects are released.
World::~World() {
  for (auto& o : objects_) MarkDestroying(*o);
  FreeDestroyed();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->world_ = this;
  objects_.push_back(std::move(obj));
  // Passing false keeps the default local pose, so the new object starts at its parent's origin
  // and not at the world's.
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> built) {
  // Raw pointers are collected because the moves empty the incoming list, and objects_ may grow
  // while callbacks run.
  std::vector<GameObject*> adopted;
  adopted.reserve(built.size());
  for (auto& o : built) {
    o->world_ = this;
    adopted.push_back(o.get());
    objects_.push_back(std::move(o));
  }
  // Registering everything before the first Activate means a callback that reaches a later object
  // finds it already in the world with its hooks listed.
  for (GameObject* o : adopted) {
    // The loader leaves the activeInHierarchy cache consistent with activeSelf.
    for (auto& c : o->components_) Register(*c);
  }
  for (GameObject* o : adopted) {
    // Tested here and not earlier, because a callback of a previous object may have deactivated or
    // destroyed this one.
    if (!o->activeInHierarchy_ || o->destroying_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) o->Activate(*o->components_[i]);
  }
}

// A component may enter several lists. Hooks run in the order of registration.
void World::Register(Component& c) {
  if (c.hooks_ & kHookUpdate) updates_.push_back(&c);
  if (c.hooks_ & kHookLateUpdate) lateUpdates_.push_back(&c);
  if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(&c);
}

// Queues a Ref, so a component freed before its turn reads as none in RunStarts.
void World::QueueStart(Component& c) {
  if (!c.started_) pendingStart_.emplace_back(&c);
}

void World::RunStarts() {
  // Starts may queue further starts (objects made in Start): run until none is left.
  while (!pendingStart_.empty()) {
    // The batch is moved out so that Start can append to pendingStart_ without disturbing the loop
    // over it.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // A component that is inactive now leaves the queue unstarted and has to be queued again to
      // get its Start.
      if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      if (c->gameObject().IsDestroying()) continue;
      // Set before the call, so a duplicate entry or a QueueStart made from within Start has no
      // effect.
      c->started_ = true;
      c->Start();
    }
  }
}

void World::Callable(const std::vector<Component*>& list, void (Component::*hook)()) {
  // Index loop up to the size at the start: components added during the pass have not
  // started and wait for the next frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Checked at each turn, since an earlier hook in the same pass may have disabled or destroyed
    // this component.
    if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
    GameObject& o = *c->owner_;
    if (!o.activeInHierarchy_ || o.destroying_) continue;
    (c->*hook)();
  }
}

void World::RunFixedUpdates() { Callable(fixedUpdates_, &Component::FixedUpdate); }
void World::RunUpdates() { Callable(updates_, &Component::Update); }
void World::RunLateUpdates() { Callable(lateUpdates_, &Component::LateUpdate); }

void World::BroadcastApplicationPause(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroying_) continue;
    for (size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      // Disabled components and inactive objects are told too, provided they have been awoken.
      if (c.awoken_ && !c.destroyed_) c.OnApplicationPause(paused);
    }
  }
}

// Queues the parent before its children. The early return keeps an object from being queued twice
// when it and its parent are both destroyed.
void World::MarkDestroying(GameObject& o) {
  if (o.destroying_) return;
  o.destroying_ = true;
  destroyQueue_.push_back(&o);
  for (auto& c : o.components_) c->StopAllSequences();
  for (Transform* child : o.transform().children()) MarkDestroying(child->gameObject());
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroying_) return;
  if (delay > 0) {
    // The Ref covers an object that is destroyed another way first. Called at 10 s of game time
    // with a delay of 2, the entry falls due at 12 s.
    delayed_.push_back({Ref<GameObject>(object), time_.time() + delay});
    return;
  }
  MarkDestroying(*object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  component->StopAllSequences();
  componentDestroyQueue_.push_back(component);
}

void World::KeepOnLoad(GameObject* object) {
  // The flag goes on the root because DestroySceneObjects looks only at roots; the rest of the
  // tree stays with it.
  if (object) object->transform().root()->gameObject().keepOnLoad_ = true;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) out.push_back(o.get());
  return out;
}

GameObject* World::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->transform().parent() || o->destroying_ || o->name != first) continue;
    if (slash == std::string::npos) return o->activeInHierarchy_ ? o.get() : nullptr;
    // If the rest of the path fails under this root, the search goes on with the next root of the
    // same name.
    Transform* t = o->transform().Find(std::string_view(path).substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
  }
  return nullptr;
}

void World::DestroySceneObjects() {
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->keepOnLoad_) MarkDestroying(*o);
  // Drops entries whose object is gone or was just marked; those for kept objects still fall due
  // later.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const Delayed& d) { return !d.object || d.object->destroying_; }),
                 delayed_.end());
}

void World::EndOfFrame() {
  // The margin of 1e-6 s used below lets a deadline missed only by rounding count as reached.
  const double gameTime = time_.time();
  // Most frames no delayed destruction is due: the list is rebuilt only when one is.
  auto due = [gameTime](const Delayed& d) { return !d.object || d.at <= gameTime + 1e-6; };
  if (std::any_of(delayed_.begin(), delayed_.end(), due)) {
    std::vector<Delayed> still;
    for (auto& d : delayed_) {
      if (!d.object) continue;
      if (d.at <= gameTime + 1e-6) MarkDestroying(*d.object);
      else still.push_back(d);
    }
    delayed_ = std::move(still);
  }
  FreeDestroyed();
}

void World::FreeDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  ++freePasses_;
  // OnDisable/OnDestroy may destroy more: drain until stable.
  std::vector<Component*> freedComponents;
  while (!componentDestroyQueue_.empty()) {
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : queue) {
      // The flag is cleared before the call so that OnDisable is not delivered twice.
      if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
      if (c->awoken_) c->OnDestroy();
      freedComponents.push_back(c);
    }
  }
  // Walked by index with the size read anew each time, because growth during a callback would
  // invalidate an iterator.
  size_t done = 0;
  while (done < destroyQueue_.size()) {
    GameObject* o = destroyQueue_[done++];
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.enabledCalled_) { c.enabledCalled_ = false; c.OnDisable(); }
      if (c.awoken_) c.OnDestroy();
    }
  }
  auto dead = [](Component* c) { return c->destroyed_; };
  // These lists hold raw pointers and must lose the dead ones before the components are released
  // below.
  std::erase_if(updates_, dead);
  std::erase_if(lateUpdates_, dead);
  std::erase_if(fixedUpdates_, dead);
  // Components destroyed on their own, on objects that stay.
  for (Component* c : freedComponents) {
    GameObject& o = *c->owner_;
    // The pass over whole objects reports and frees these; handling them here as well would call
    // onComponentFreed twice.
    if (o.destroying_) continue;
    if (onComponentFreed) onComponentFreed(*c);
    std::erase_if(o.components_, [c](const auto& p) { return p.get() == c; });
  }
  // Whole objects: detach the top of each destroyed subtree, then free them all.
  for (GameObject* o : destroyQueue_) {
    Transform* p = o->transform().parent();
    // The surviving parent would otherwise keep a pointer to a freed child.
    if (p && !p->gameObject().destroying_) o->transform().DetachFromParent();
    if (onComponentFreed)
      for (auto& c : o->components_) onComponentFreed(*c);
  }
  destroyQueue_.clear();
  std::vector<std::unique_ptr<GameObject>> doomed;
  std::vector<std::unique_ptr<GameObject>> kept;
  kept.reserve(objects_.size());
  // The split keeps creation order, on which the tag and path searches depend.
  for (auto& o : objects_) (o->destroying_ ? doomed : kept).push_back(std::move(o));
  objects_ = std::move(kept);
  // Children before parents is not needed: a destroyed subtree is freed as a whole,
  // links within it are never followed again.
  for (auto& o : doomed) o->transform_.children_.clear(), o->transform_.parent_ = nullptr;
  doomed.clear();
}

}  // namespace vornik
