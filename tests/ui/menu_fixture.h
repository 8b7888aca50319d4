#pragma once
// A menu scene for tests of the level select and the menu handlers: the game core with
// a catalogue of the test's own (season 0 a practice level, season 1 the levels given),
// a home panel, and a level-select panel whose grid has as many buttons as asked, each
// in the locked look of the shipped menu (locked, number hidden, three stars inactive).
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include <nlohmann/json.hpp>

#include "support/level_fixture.h"
#include "ui/level_button.h"
#include "ui/level_select.h"
#include "support/object_path.h"

namespace vornik::testing {

struct CatalogueLevel {
  bool locked = true;
  int starCount = 0;
  int buildIndex = 1;
};

class MenuFixture : public LevelFixture {
 public:
  MenuFixture() {
    std::filesystem::copy(std::filesystem::path(VORNIK_SOURCE_CONTENT) / "sprites", content.path() / "sprites",
                          std::filesystem::copy_options::recursive);
  }

  static std::string Catalogue(const std::vector<CatalogueLevel>& levels, float coins) {
    std::string list;
    for (const CatalogueLevel& l : levels)
      list += std::string(list.empty() ? "" : ", ") + R"({"buildIndex": )" + std::to_string(l.buildIndex) +
              R"(, "isLocked": )" + (l.locked ? "true" : "false") + R"(, "scoreMax": 1000, "score": )" +
              std::to_string(l.starCount ? 500 : 0) + R"(, "starCount": )" + std::to_string(l.starCount) + "}";
    return R"("saveFileName": "save.dat", "liveData": {"coins": )" + std::to_string(coins) +
           R"(, "seasons": [{"seasonName": "Practice", "levels": [{"buildIndex": 1, "isLocked": false, "scoreMax": 1000}]},
             {"seasonName": "One", "levels": [)" + list + "]}]}";
  }

  static std::string GridButton(int i) {
    std::string n = "L" + std::to_string(i);
    std::string path = "Canvas/LevelSelect/Grid/" + n;
    return R"({"name": ")" + n + R"(", "components": [
        {"type": "Image", "sprite": "ui_lock"}, {"type": "Button"},
        {"type": "LevelButton", "buildIndex": 99, "levelId": 0, "isLocked": true, "image": {"ref": ")" + path +
           R"("}, "levelText": {"ref": ")" + path + R"(/Number"}, "stars": [{"ref": ")" + path + R"(/S0"}, {"ref": ")" +
           path + R"(/S1"}, {"ref": ")" + path + R"(/S2"}]}],
      "children": [{"name": "Number", "components": [{"type": "Text", "enabled": false, "text": "?"}]},
                   {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false}]})";
  }

  /// The menu objects: UIButtons on "Canvas", the panels below it.
  static std::string MenuObjects(int gridButtons) {
    std::string grid;
    for (int i = 0; i < gridButtons; ++i) grid += std::string(i ? ", " : "") + GridButton(i);
    return R"({"name": "Canvas", "components": [{"type": "UIButtons", "homePanel": {"ref": "Canvas/Home"},
        "levelSelectPanel": {"ref": "Canvas/LevelSelect"}, "settingsPanel": {"ref": "Canvas/Settings"},
        "devPageURL": "https://dev.example", "feedbackURL": "https://game.example"},
        {"type": "UIButtonHandler"}],
      "children": [
        {"name": "Home"},
        {"name": "Settings", "active": false},
        {"name": "LevelSelect", "active": false, "components": [{"type": "LevelSelect", "seasonId": 1,
           "levelsGrid": {"ref": "Canvas/LevelSelect/Grid"}, "levelImage": "ui_button_green",
           "coinsText": {"ref": "Canvas/LevelSelect/Coins"}, "starsCollectedText": {"ref": "Canvas/LevelSelect/Stars"}}],
         "children": [
           {"name": "Coins", "components": [{"type": "Text", "text": "-"}]},
           {"name": "Stars", "components": [{"type": "Text", "text": "-"}]},
           {"name": "Grid", "children": [)" + grid + "]}]}]}";
  }

  /// Writes scene 0 (with `moreObjects` after the canvas) and launches the game on it.
  void LaunchMenu(const std::vector<CatalogueLevel>& levels, int gridButtons, float coins = 0,
                  const std::string& moreObjects = "") {
    content.AddScene(ManagerScene(Catalogue(levels, coins),
                                  MenuObjects(gridButtons) + (moreObjects.empty() ? "" : ", " + moreObjects)));
    for (const std::string& extra : extraScenes) content.AddScene(extra);
    Launch();
  }

  /// An object by its path from a root, active or not.
  GameObject* Find(const std::string& path) const { return testing::FindAnyByPath(*engine, path); }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  LevelButton* Button(int i) const { return Get<LevelButton>("Canvas/LevelSelect/Grid/L" + std::to_string(i)); }
  void ShowLevelSelect() { Find("Canvas/LevelSelect")->SetActive(true); }

  /// A level scene of LevelSceneJson (one enemy, so that it stays in play) with the
  /// level's UIButtons on "Buttons" and a return-to-menu question "UI/ReturnMenu".
  std::string LevelWithButtons() {
    AddLevelAssets();
    LevelPlan plan;
    plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
    nlohmann::json scene = nlohmann::json::parse(LevelSceneJson(plan));
    for (auto& o : scene["objects"])
      if (o["name"] == "UI") o["children"].push_back({{"name", "ReturnMenu"}, {"active", false}});
    scene["objects"].push_back(nlohmann::json::parse(R"({"name": "Buttons", "components": [{"type": "UIButtons",
        "levelManager": {"ref": "Level"}, "pauseMenuPanel": {"ref": "UI/Pause"}, "returnMenuPopup": {"ref": "UI/ReturnMenu"}},
        {"type": "UIButtonHandler"}]})"));
    return scene.dump();
  }

  /// Scenes placed after scene 0, in build order (set before LaunchMenu).
  std::vector<std::string> extraScenes;
};

}  // namespace vornik::testing
