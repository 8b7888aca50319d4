#pragma once
// Engine services that take part in the frame (physics, audio, rendering helpers).
// Each registers a factory; every Engine makes one of each, so the engine core does
// not name them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornik {

class Engine;
class LoadContext;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// The keys of a scene's "settings" object this subsystem reads ("gravity", …).
  virtual std::vector<std::string> SceneSettingKeys() const { return {}; }
  /// Checks those settings before the scene is built; reports through `c`.
  virtual void CheckSceneSettings(const nlohmann::json& /*settings*/, LoadContext& /*c*/) const {}
  /// A scene was built and is about to be adopted; `settings` is its settings object.
  virtual void OnSceneLoaded(const nlohmann::json& /*settings*/) {}
  /// One physics step of `step` seconds of game time, after the FixedUpdate hooks.
  virtual void FixedStep(float /*step*/) {}
  /// After the destructions at the end of every frame.
  virtual void EndOfFrame() {}
};

struct SubsystemFactory {
  std::string name;
  std::function<std::unique_ptr<Subsystem>(Engine&)> create;
};

/// The registered factories, in name order (so every engine builds them alike).
std::vector<SubsystemFactory>& SubsystemFactories();

template <class T>
struct SubsystemRegistrar {
  explicit SubsystemRegistrar(const char* name) {
    SubsystemFactories().push_back({name, [](Engine& e) { return std::unique_ptr<Subsystem>(new T(e)); }});
  }
};

}  // namespace vornik

#define VORNIK_SUBSYSTEM(Type) static const ::vornik::SubsystemRegistrar<Type> vornikSubsystem_##Type{#Type}
