#pragma once
// The level the benchmarks measure: the catalogue place of the level with the most
// pieces (the first of them when several tie).
#include <string>
#include <utility>
#include <vector>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "world/structure.h"

namespace vornik::bench {

inline std::pair<int, int> BusiestLevel(const std::string& content, const std::string& dataDir) {
  std::pair<int, int> best{1, 0};
  int most = -1;
  std::vector<size_t> levels;
  for (const auto& season : AuthoredCatalogue(content).seasons) levels.push_back(season.levels.size());
  // Each level as the game starts it: its pieces are those of the running scene.
  for (size_t s = 0; s < levels.size(); ++s)
    for (size_t l = 0; l < levels[s]; ++l) {
      Engine probe;
      probe.logToStderr = false;
      probe.application.dataDirectoryOverride = dataDir;
      LaunchPoint start;
      start.level = std::make_pair(static_cast<int>(s), static_cast<int>(l));
      LaunchGame(probe, content, start);
      int pieces = 0;
      for (auto& o : probe.world.objects()) pieces += o->GetComponent<Structure>() != nullptr;
      if (pieces > most) most = pieces, best = *start.level;
    }
  return best;
}

}  // namespace vornik::bench
