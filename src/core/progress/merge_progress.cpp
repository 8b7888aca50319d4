/*
 * Carries progress between two catalogues that are matched by index alone, not by name or
 * buildIndex; the shorter list on either side sets the end.
 */
#include "core/progress/merge_progress.h"

#include <algorithm>

namespace vornik {

void MergeProgress(GameData& live, const GameData& stored) {
  live.coins = stored.coins;
  live.marshmellows = stored.marshmellows;
  const std::size_t seasons = std::min(live.seasons.size(), stored.seasons.size());
  for (std::size_t i = 1; i < seasons; ++i) {
    std::vector<Level>& to = live.seasons[i].levels;
    const std::vector<Level>& from = stored.seasons[i].levels;
    for (std::size_t j = 0; j < to.size() && j < from.size(); ++j) {
      to[j].isLocked = from[j].isLocked;
      to[j].score = from[j].score;
      to[j].starCount = from[j].starCount;
    }
  }
}

void MergeStoredProgress(GameData& live, const GameData& stored, Currencies& synced) {
  // Uses the old synced, so it must come before the assignment below: synced 100, live 130 and
  // stored 150 give 150 + 30 = 180, and synced becomes 150. The 30 still counts as earned then, so
  // synced has to follow once live is saved.
  live.coins = stored.coins + (live.coins - synced.coins);
  live.marshmellows = stored.marshmellows + (live.marshmellows - synced.marshmellows);
  synced = {stored.coins, stored.marshmellows};
  const std::size_t seasons = std::min(live.seasons.size(), stored.seasons.size());
  for (std::size_t i = 1; i < seasons; ++i) {
    std::vector<Level>& to = live.seasons[i].levels;
    const std::vector<Level>& from = stored.seasons[i].levels;
    for (std::size_t j = 0; j < to.size() && j < from.size(); ++j) {
      to[j].isLocked = to[j].isLocked && from[j].isLocked;
      to[j].score = std::max(to[j].score, from[j].score);
      to[j].starCount = std::max(to[j].starCount, from[j].starCount);
    }
  }
}

}  // namespace vornik
