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

/// The two currencies as a game last found them in the save file (or authored, before
/// any file): what it has earned since is live minus these.
struct Currencies {
  float coins = 0;
  float marshmellows = 0;
};

/// Folds into live, just before live is saved, a stored catalogue that another game on
/// the same data folder may have written since this game last read or wrote the file,
/// so that neither game's results are lost:
/// - for every season index from 1 and level index that both have, the better of the
///   two results: the higher score and the higher star count, unlocked if either is;
/// - coins and marshmellows: the stored ones plus what this game earned since it last
///   looked at the file (live minus synced); synced becomes the stored currencies.
/// Season 0 and everything MergeProgress leaves alone stay as they are in live. With
/// only one game playing, stored is live's last save and nothing changes.
void MergeStoredProgress(GameData& live, const GameData& stored, Currencies& synced);

}  // namespace vornik
