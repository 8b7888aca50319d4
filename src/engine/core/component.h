#pragma once
// Base of every behaviour attached to a GameObject. Hooks are called in the engine's
// documented frame order; only the per-frame hooks a class overrides cost per frame
// (the engine detects them from the class's type when the component is added).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace vornik {

class GameObject;
class Transform;
class Engine;
class Time;
class Input;
class Random;
struct Collision2D;
class Collider2D;

/// Which per-frame hooks a component class implements.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The registered type name ("LevelManager"), or "" for an unregistered class.
  const std::string& typeName() const { return *typeName_; }

  bool enabled() const { return enabled_; }
  /// Enabling calls OnEnable (and Start later) when the object is active; disabling
  /// calls OnDisable.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks, in the order the engine calls them.
  /// Once, when the component first exists on an active object (at once for objects
  /// made by Instantiate or a scene load).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, before the first Update or FixedUpdate.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Physics callbacks, delivered after the physics step that produced them.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // Timed sequences owned by this component.
  SequenceHandle StartSequence(Sequence sequence);
  /// Stops the sequence; it never resumes. Safe from within the sequence itself.
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();

 protected:
  // The services of the running engine, for brevity in game code.
  Engine& engine() const;
  Time& time() const;
  Input& input() const;
  Random& random() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const std::string* typeName_ = nullptr;
  unsigned hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool started_ = false;
  bool destroyed_ = false;
  std::vector<std::shared_ptr<SequenceState>> sequences_;
};

/// The per-frame hooks that T overrides, found from the types of its members: a hook
/// that T (or a base between T and Component) overrides has T's class type.
template <class T>
constexpr unsigned HooksOf() {
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
  return hooks;
}

}  // namespace vornik
