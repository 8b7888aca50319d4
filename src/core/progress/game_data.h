#pragma once
// The progress records: the catalogue of seasons and levels with the player's
// progress in it. Plain data; the level flow, the level select and the save file
// read and write the fields directly.
#include <string>
#include <vector>

namespace vornik {

struct Level {
  int buildIndex = 0;  ///< build index the level select loads: the level's scene, or the intro before it
  bool isLocked = false;
  int scoreMax = 0;   ///< reference score for the stars
  int score = 0;      ///< best score reached; 0 while never won
  int starCount = 0;  ///< stars of the best result, 0 to 3

  bool operator==(const Level&) const = default;
};

struct Season {
  std::string seasonName;
  std::vector<Level> levels;

  bool operator==(const Season&) const = default;
};

struct GameData {
  float coins = 0;
  float marshmellows = 0;
  std::vector<Season> seasons;

  bool operator==(const GameData&) const = default;
};

}  // namespace vornik
