#pragma once
// Owns every live GameObject and runs their per-frame hooks. Destruction is deferred to
// the end of the frame; from the moment Destroy is called the object receives no more
// callbacks and its sequences are stopped, and at the end of the frame every Ref to it
// turns into none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace vornik {

class World {
 public:
  explicit World(const class Time& time) : time_(time) {}
  ~World();
  /// The engine whose world this is (set once by the engine); the components of the
  /// world's objects reach their engine through it.
  class Engine* engine() const { return engine_; }
  void SetEngine(class Engine& engine) { engine_ = &engine; }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A new, active root object in the world.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Takes over objects built detached (by a loader), roots and descendants in creation
  /// order, then delivers Awake/OnEnable for every active component in that order.
  void Adopt(std::vector<std::unique_ptr<GameObject>> built);

  /// Destroys the object and its descendants at the end of this frame (or, with a
  /// delay, at the end of the first frame at least `delay` seconds of game time later).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  /// Keeps the object's root when a new scene is loaded.
  void KeepOnLoad(GameObject* object);

  /// The first active object with the tag, in creation order.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// An active root or descendant by path from a root ("Canvas/Panel").
  GameObject* Find(const std::string& path) const;
  /// All live objects, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Frame phases, in the order the engine calls them.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  /// Delivers the application pause or resume to every live component.
  void BroadcastApplicationPause(bool paused);
  /// Applies due delayed destructions and then every pending destruction.
  void EndOfFrame();
  /// Marks every object whose root is not kept across scene loads for destruction.
  void DestroySceneObjects();

  /// Counts the end-of-frame passes that freed objects or components: a list of weak
  /// references has nothing to purge while it stands still.
  unsigned long long freePasses() const { return freePasses_; }

  /// Called for each component just before it is freed (physics unlinks bodies here).
  std::function<void(Component&)> onComponentFreed;

 private:
  friend class GameObject;
  void Register(Component& c);
  void QueueStart(Component& c);
  void MarkDestroying(GameObject& o);
  void Callable(const std::vector<Component*>& list, void (Component::*hook)());
  void FreeDestroyed();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
  std::vector<Ref<Component>> pendingStart_;
  struct Delayed {
    Ref<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayed_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  const Time& time_;
  class Engine* engine_ = nullptr;
  unsigned long long freePasses_ = 0;
};

}  // namespace vornik
