#pragma once
// One running game: clocks, input, random numbers, the world of objects, timed
// sequences, content and scenes, and the registered subsystems. One frame is
//   1. input snapshot
//   2. Start for new components, then as many physics steps as the scaled time allows
//      (FixedUpdate, the step with its contact callbacks, the sequences waiting for it)
//   3. Start for new components, then Update
//   4. the waiting timed sequences (game time, real time, one frame)
//   5. LateUpdate
//   6. end-of-frame destructions, then a requested scene load
// and rendering follows in the front-end.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"

namespace vornik {

/// The screen the game draws to, in pixels (the headless runner uses the 1920×1080
/// reference screen).
struct Screen {
  int width = 1920;
  int height = 1080;
  float dpi = 96;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running (the most recently made one still alive).
  static Engine& Current();
  static Engine* TryCurrent();

  // Members in construction order; the world goes before the services it uses.
  Time time;
  Random random;
  Input input;
  Screen screen;
  Application application;
  Trace trace{time};
  bool logToStderr = true;

 private:
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  // GetSubsystem's answers by type slot; `known` tells a remembered none from a slot
  // not asked yet.
  struct SubsystemSlot {
    Subsystem* subsystem = nullptr;
    bool known = false;
  };
  mutable std::vector<SubsystemSlot> subsystemBySlot_;
  /// A new small number, one per subsystem type asked for (the same in every engine).
  static size_t NewSubsystemSlot();

 public:
  SequenceScheduler sequences{time};
  Content content;
  World world{time};
  SceneManager scenes{*this};

  /// Runs one frame of `realDelta` seconds of real time.
  void RunFrame(double realDelta);
  /// Tells every component that the application was paused or resumed.
  void SetApplicationPaused(bool paused);

  /// The subsystem of type T (looked up once per type, then remembered).
  template <class T>
  T* GetSubsystem() const {
    static const size_t slot = NewSubsystemSlot();
    if (slot < subsystemBySlot_.size() && subsystemBySlot_[slot].known)
      return static_cast<T*>(subsystemBySlot_[slot].subsystem);
    T* found = nullptr;
    for (auto& s : subsystems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (slot >= subsystemBySlot_.size()) subsystemBySlot_.resize(slot + 1);
    subsystemBySlot_[slot] = {found, true};
    return found;
  }

  /// Whether anything will still happen without new input. Every probe must agree;
  /// game components that hold play open (a level in flight) add one.
  bool IsIdle() const;
  void AddIdleProbe(const Object& owner, std::function<bool()> probe);

  /// A failure that must end the run (a scene that cannot be loaded). The runner stops
  /// at the end of the frame and reports it.
  void Fail(const std::string& message);
  const std::string& fatalError() const { return fatalError_; }

  // Used by the scene manager.
  void CheckSceneSettings(const nlohmann::json& settings, LoadContext& c) const;
  void NotifySceneLoaded(const nlohmann::json& settings);

 private:
  struct IdleProbe {
    std::weak_ptr<const void> owner;
    std::function<bool()> idle;
  };
  std::vector<IdleProbe> idleProbes_;
  Engine* previous_ = nullptr;
  std::string fatalError_;
};

// Shortcuts for game code, acting on the running engine.
/// Destroys at the end of the frame, or `delay` seconds of game time later.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

}  // namespace vornik
