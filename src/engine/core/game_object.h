#pragma once
// A named, tagged object in a scene: a Transform plus components. Objects are owned
// by the World; their components are owned by them.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace vornik {

class World;

/// The name a component class registered under, or null (defined by the registry).
const std::string* RegisteredTypeName(std::type_index type);

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object with everything under it, calling OnEnable/OnDisable
  /// (and Awake on first activation) for the components that change.
  void SetActive(bool active);

  /// The world this object lives in, or null while it is being built by a loader.
  World* world() const { return world_; }
  /// Destroy has been called on it (or an ancestor); it gets no more callbacks and
  /// goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  /// Kept when a new scene is loaded (applies to the object's root).
  bool keepOnLoad() const { return keepOnLoad_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  /// Calls f(T&) on each component GetComponents<T>() would list, without the list;
  /// `f` must not add or remove components.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) f(*t);
  }
  /// Searches this object and then its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adds a component of type T. On a live, active object its Awake and OnEnable run
  /// at once.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AddComponent(std::move(c), HooksOf<T>(), RegisteredTypeName(typeid(T)));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component, unsigned hooks, const std::string* typeName = nullptr);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void OnParentChanged();
  /// Recomputes activeInHierarchy for this subtree, delivering the hooks of changes.
  void RefreshActive();
  void Activate(Component& c);
  void Deactivate(Component& c);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  World* world_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool keepOnLoad_ = false;
};

}  // namespace vornik
