#pragma once
// The shipped game run headless for the tutorials' tests: launched at a scene or a
// level, stepped frame by frame with fingers put down and lifted by hand, and the
// trace kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "level/level_manager.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"

namespace vornik::testing {

class ShippedGame : public ::testing::Test {
 public:
  using Json = nlohmann::ordered_json;

  /// The game goes first: its teardown may still trace (a preference saved as the
  /// last scene closes) into `events`.
  ~ShippedGame() override {
    runner.reset();
    engine.reset();
  }

  void Launch(const LaunchPoint& start, const std::string& inputFile = "") {
    runner.reset();
    engine.reset();
    events.clear();
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->application.languageOverride = language;
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, start);
    runner = inputFile.empty() ? std::make_unique<HeadlessRunner>(*engine)
                               : std::make_unique<HeadlessRunner>(*engine, InputScript::Load(inputFile));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  /// A one-finger drag across the middle of the screen.
  void Swipe() {
    engine->input.PointerDown(0, {1400, 540});
    runner->Step();
    for (int i = 1; i <= 12; ++i) {
      engine->input.PointerMove(0, {1400.0f - 50 * i, 540});
      runner->Step();
    }
    engine->input.PointerUp(0);
    runner->Step();
  }
  /// Two fingers spread apart about the middle of the screen.
  void Pinch() {
    engine->input.PointerDown(0, {800, 540});
    engine->input.PointerDown(1, {1100, 540});
    runner->Step();
    for (int i = 1; i <= 12; ++i) {
      engine->input.PointerMove(0, {800.0f - 15 * i, 540});
      engine->input.PointerMove(1, {1100.0f + 15 * i, 540});
      runner->Step();
    }
    engine->input.PointerUp(1);
    engine->input.PointerUp(0);
    runner->Step();
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 60 * 90) {
    for (int i = 0; i < limit && !done(); ++i) runner->Step();
    return done();
  }
  /// Runs until the tutorial's trace names `stage`.
  bool UntilStage(const std::string& stage, int limit = 60 * 90) {
    return RunUntil([&] { return HasStage(stage); }, limit);
  }
  bool HasStage(const std::string& stage) const {
    for (const auto& e : events)
      if (e["event"] == "tutorial" && e["stage"] == stage) return true;
    return false;
  }
  std::vector<std::string> Stages() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["event"] == "tutorial") out.push_back(e["stage"]);
    return out;
  }
  std::vector<Json> Named(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  GameObject* Find(const std::string& path) const { return FindAnyByPath(*engine, path); }
  template <typename T>
  T* Get(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  LevelManager& Level() const { return *engine->world.FindWithTag("LevelManager")->GetComponent<LevelManager>(); }
  int Scene() const { return engine->scenes.activeBuildIndex(); }

  TempDir data;
  std::string language;  // the system's when empty
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  std::vector<Json> events;
};

}  // namespace vornik::testing
