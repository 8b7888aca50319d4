#pragma once
// A running game for tests: a temporary content folder with the shipped language
// tables, a scene 0 of the test's own, and a temporary data folder, so that tests
// never touch the user's files.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "support/temp_content.h"

namespace vornik::testing {

class GameFixture {
 public:
  GameFixture() {
    // The shipped language tables; the rest comes from each test.
    for (const char* folder : {"lang"})
      std::filesystem::copy(std::filesystem::path(VORNIK_SOURCE_CONTENT) / folder, content.path() / folder,
                            std::filesystem::copy_options::recursive);
  }
  /// The game goes before `events`: its teardown may still trace into them.
  ~GameFixture() { engine.reset(); }
  /// The first scene with a GameManager object whose components get `extra` fields.
  static std::string ManagerScene(const std::string& gameDataFields = R"("saveFileName": "save.dat")",
                                  const std::string& moreObjects = "") {
    return R"({"name": "Menu", "objects": [
      {"name": "GameManager", "components": [
        {"type": "GameManager", "AdManager": {"ref": "GameManager"}},
        {"type": "GameDataManager", )" + gameDataFields + R"(},
        {"type": "SessionManager"},
        {"type": "LocaleManager", "languageLibrary": "lang/library.json"},
        {"type": "AdManager", "showAdEveryNthGame": 3}]})" +
           (moreObjects.empty() ? "" : ", " + moreObjects) + "]}";
  }
  /// Starts a new engine (a new launch) on the content and data folders.
  Engine& Launch() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->trace.AddListener([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    content.PadBuildList(16);
    engine->content.Load(content.str());
    engine->scenes.LoadSceneNow(0);
    return *engine;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
  }
  std::vector<nlohmann::ordered_json> EventsNamed(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }

  TempContent content;
  TempDir data;
  std::unique_ptr<Engine> engine;
  std::vector<nlohmann::ordered_json> events;
};

}  // namespace vornik::testing
