#pragma once
// The ranges of the progress values a save file brings back. The game never writes a
// value outside them, so a file that holds one was not written by it: it is treated
// as damaged (kept aside whole) rather than clamped, and no such value ever reaches a
// label or an integer sum.
#include "core/progress/game_data.h"
#include "engine/io/result.h"

namespace vornik {

/// Highest star count of a level.
inline constexpr int kMaxStars = 3;

/// Checks the values the start-up merge takes from a stored catalogue: coins and
/// marshmellows finite and not negative; every level's score not negative and its
/// starCount from 0 to kMaxStars. The error names the first value at fault by its
/// place ("seasons[1].levels[4].starCount") and its value.
Status CheckProgressRanges(const GameData& stored);

}  // namespace vornik
