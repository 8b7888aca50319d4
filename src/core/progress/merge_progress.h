#pragma once
// Start-up merge of the stored progress into the freshly authored catalogue: the
// catalogue's design values always win, only the progress comes from the file.
#include "core/progress/game_data.h"

namespace vornik {

/// Copies from stored into live:
/// - coins and marshmellows;
/// - for every season index from 1 up to the last index of live.seasons that stored
///   also has (season 0 keeps its authored values), and every level index that both
///   seasons have: isLocked, score and starCount.
/// Nothing else changes: buildIndex, scoreMax and seasonName stay authored; live
/// seasons and levels that stored lacks keep their authored values; stored seasons
/// and levels beyond the live ones are ignored.
void MergeProgress(GameData& live, const GameData& stored);

}  // namespace vornik
