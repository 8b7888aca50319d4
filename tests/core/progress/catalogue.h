#pragma once
// A small authored catalogue: 3 seasons of 4 levels, every value distinct so that a
// value copied into the wrong record shows.
#include "core/progress/game_data.h"

namespace vornik::test {

inline GameData SampleCatalogue() {
  GameData data;
  data.coins = 25;
  data.marshmellows = 1;
  const char* names[] = {"Tutorial", "Forest", "Glacier"};
  for (int s = 0; s < 3; ++s) {
    Season season{names[s], {}};
    for (int j = 0; j < 4; ++j) {
      season.levels.push_back(Level{
          .buildIndex = 10 * s + j + 2,
          .isLocked = j > 0,
          .scoreMax = 1000 * (s + 1) + j,
          .score = 0,
          .starCount = 0,
      });
    }
    data.seasons.push_back(season);
  }
  return data;
}

}  // namespace vornik::test
