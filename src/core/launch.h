#pragma once
// Starting the game: the content is loaded and checked, the first scene creates the
// game core (which survives from then on), and then the chosen start replaces the
// first scene — a build index, or a level picked as the level select would pick it.
#include <optional>
#include <string>

#include "core/progress/game_data.h"

namespace vornik {

class Engine;

struct LaunchPoint {
  int scene = 0;
  /// Season and level index in the catalogue; wins over `scene`.
  std::optional<std::pair<int, int>> level;
};

/// Parses "S:L" (two non-negative integers); nullopt when malformed.
std::optional<std::pair<int, int>> ParseLevelChoice(const std::string& text);

/// Loads `contentDir` into the engine and starts at `start`. Throws ContentError with
/// a message naming the file (or the catalogue) when that is impossible.
void LaunchGame(Engine& engine, const std::string& contentDir, const LaunchPoint& start);

/// The level catalogue as the first scene of `contentDir` authors it, checked as a
/// launch checks it, without an engine and without the player's save. Throws
/// ContentError naming the file when the content cannot give one.
GameData AuthoredCatalogue(const std::string& contentDir);

}  // namespace vornik
