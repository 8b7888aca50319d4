#pragma once
// The level the benchmarks measure: the catalogue place of the level with the most
// pieces (the first of them when several tie).
#include <string>
#include <utility>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "world/structure.h"

namespace vornik::bench {

inline std::pair<int, int> BusiestLevel(const std::string& content, const std::string& dataDir) {
  std::pair<int, int> best{1, 0};
  int most = -1;
  Engine probe;
  probe.logToStderr = false;
  probe.application.dataDirectoryOverride = dataDir;
  LaunchGame(probe, content, {});
  const auto seasons = GameManager::Instance()->GameDataManager->liveData.seasons;
  for (size_t s = 0; s < seasons.size(); ++s)
    for (size_t l = 0; l < seasons[s].levels.size(); ++l) {
      BuiltScene scene = probe.content.BuildScene(seasons[s].levels[l].buildIndex);
      int pieces = 0;
      for (auto& o : scene.objects) pieces += o->GetComponent<Structure>() != nullptr;
      if (pieces > most) most = pieces, best = {static_cast<int>(s), static_cast<int>(l)};
    }
  return best;
}

}  // namespace vornik::bench
