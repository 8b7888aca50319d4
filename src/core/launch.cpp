/*
 * Starts a run at a chosen scene or level, and reads the authored catalogue without an engine. A
 * launch always passes through scene 0, because the GameManager found there carries the selection
 * into the level. Content and start point are checked on the way, and a failure is thrown as
 * ContentError.
 */
#include "core/launch.h"

#include "core/build_layout.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/load_context.h"

namespace vornik {

std::optional<std::pair<int, int>> ParseLevelChoice(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  auto number = [](const std::string& s) -> std::optional<int> {
    // Six digits at most keep std::stoi from overflowing. Signs and spaces fail the digit test, so
    // "1:12" gives (1, 12), while "-1:2" and "1:2:3" give nothing.
    if (s.empty() || s.size() > 6) return std::nullopt;
    for (char c : s)
      if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(s);
  };
  auto season = number(text.substr(0, colon));
  auto level = number(text.substr(colon + 1));
  if (!season || !level) return std::nullopt;
  return std::make_pair(*season, *level);
}

void LaunchGame(Engine& engine, const std::string& contentDir, const LaunchPoint& start) {
  engine.content.Load(contentDir);
  engine.content.ValidateTemplates();
  // Checked even when start.level is set and decides the scene in the end.
  if (start.scene < 0 || start.scene >= engine.content.sceneCount())
    throw ContentError(contentDir + "/build.json: no scene at build index " + std::to_string(start.scene));
  engine.scenes.LoadSceneNow(0);
  if (start.level) {
    GameManager* gm = GameManager::Instance();
    if (!gm) throw ContentError(contentDir + "/" + engine.content.SceneFile(0) + ": has no GameManager");
    const auto& seasons = gm->GameDataManager->liveData.seasons;
    auto [s, l] = *start.level;
    // The cast turns a negative index into a huge one, so this test rejects it too.
    if (static_cast<size_t>(s) >= seasons.size() || static_cast<size_t>(l) >= seasons[static_cast<size_t>(s)].levels.size())
      throw ContentError("the level catalogue has no level " + std::to_string(s) + ":" + std::to_string(l));
    // Set before the level's scene loads, so that SelectLevelPlayedIn finds a selection that
    // already plays there and keeps it.
    gm->selectedSeason = s;
    gm->selectedLevel = l;
    // The level itself, also for one that the level select enters through the intro.
    engine.scenes.LoadSceneNow(LevelScene(seasons[static_cast<size_t>(s)].levels[static_cast<size_t>(l)].buildIndex));
  } else if (start.scene != 0) {
    engine.scenes.LoadSceneNow(start.scene);
  }
}

GameData AuthoredCatalogue(const std::string& contentDir) {
  Content content;
  content.Load(contentDir);
  const BuiltScene first = content.BuildScene(0);
  // The catalogue is returned as a copy, since the built scene ends with this function.
  for (const auto& object : first.objects)
    if (const auto* data = object->GetComponent<GameDataManager>()) return data->liveData;
  throw ContentError(contentDir + "/" + content.SceneFile(0) + ": no GameDataManager holds the level catalogue");
}

}  // namespace vornik
