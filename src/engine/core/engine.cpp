/*
 * Builds the subsystems, drives each frame in a fixed order and tears the game down again. The
 * engine made last becomes the current one, which the free functions at the end act on, and its
 * destructor hands that role back to the engine before it. Scene settings are checked against the
 * keys that the subsystems declare.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/load_context.h"

namespace vornik {

namespace {
Engine* current = nullptr;
}

// The counter is shared by all engines, so a type's slot number means the same in each of them.
size_t Engine::NewSubsystemSlot() {
  static size_t slots = 0;
  return slots++;
}

std::vector<SubsystemFactory>& SubsystemFactories() {
  static std::vector<SubsystemFactory> factories;
  return factories;
}

Engine::Engine() : previous_(current) {
  // Set before the subsystems are created, so that their constructors already find this engine
  // through Current().
  current = this;
  world.SetEngine(*this);
  auto factories = SubsystemFactories();
  // Sorting a copy by name makes the creation and step order independent of the order of
  // registration.
  std::sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (auto& f : factories) subsystems_.push_back(f.create(*this));
}

Engine::~Engine() {
  // Objects first: their components unlink from the subsystems and the scheduler.
  world.DestroySceneObjects();
  for (auto& o : world.objects()) world.Destroy(o.get());
  // Destroy only takes effect at the end of a frame, so that step is run here by hand, while this
  // engine is still current.
  world.EndOfFrame();
  current = previous_;
}

// Needs a living engine; TryCurrent gives null when there is none.
Engine& Engine::Current() { return *current; }
Engine* Engine::TryCurrent() { return current; }

void Engine::RunFrame(double realDelta) {
  time.BeginFrame(realDelta);
  input.Poll();
  world.RunStarts();
  while (time.FixedStepDue()) {
    time.BeginFixedStep();
    world.RunFixedUpdates();
    sequences.BeginPhysicsStep();
    for (auto& s : subsystems_) s->FixedStep(time.fixedDeltaTime());
    // Comes after every subsystem has stepped, so that resumed sequences see the results of the
    // step.
    sequences.ResumeFixedStepWaits();
    time.EndFixedStep();
  }
  // Runs again because the fixed steps may have added components, and Start must precede their
  // first Update.
  world.RunStarts();
  world.RunUpdates();
  sequences.ResumeFrameWaits();
  world.RunLateUpdates();
  world.EndOfFrame();
  for (auto& s : subsystems_) s->EndOfFrame();
  scenes.ProcessPendingLoad();
}

void Engine::SetApplicationPaused(bool paused) {
  trace.Emit("application", {{"paused", paused}});
  world.BroadcastApplicationPause(paused);
}

bool Engine::IsIdle() const {
  for (auto& p : idleProbes_)
    if (!p.owner.expired() && !p.idle()) return false;
  // Probes whose owner is gone have no say, and with no probes at all the engine counts as idle.
  return true;
}

void Engine::AddIdleProbe(const Object& owner, std::function<bool()> probe) {
  std::erase_if(idleProbes_, [](const IdleProbe& p) { return p.owner.expired(); });
  idleProbes_.push_back({owner.LifeToken(), std::move(probe)});
}

void Engine::Fail(const std::string& message) {
  // The first failure is the one reported; later ones are only logged.
  if (fatalError_.empty()) fatalError_ = message;
  Log(message);
}

void Engine::CheckSceneSettings(const nlohmann::json& settings, LoadContext& c) const {
  std::set<std::string> known;
  for (auto& s : subsystems_)
    for (auto& k : s->SceneSettingKeys()) known.insert(k);
  // Keys that begin with "//" pass as comments; each other unknown key is reported, not just the
  // first.
  for (auto it = settings.begin(); it != settings.end(); ++it)
    if (!known.count(it.key()) && it.key().rfind("//", 0) != 0)
      c.Error("/settings/" + it.key(), "unknown scene setting");
  for (auto& s : subsystems_) s->CheckSceneSettings(settings, c);
}

void Engine::NotifySceneLoaded(const nlohmann::json& settings) {
  for (auto& s : subsystems_) s->OnSceneLoaded(settings);
}

void Destroy(GameObject* object, float delay) { Engine::Current().world.Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().world.Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().world.KeepOnLoad(object); }
GameObject* FindWithTag(const std::string& tag) { return Engine::Current().world.FindWithTag(tag); }
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
  return Engine::Current().world.FindGameObjectsWithTag(tag);
}

}  // namespace vornik
