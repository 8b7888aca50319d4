#pragma once
// The level solver: measures how a level plays by playing it. From the start of each
// turn it tries a tap at every frame of one full sweep of the head, shot after shot,
// at most `shots` shots deep. Taps whose shots settle the world the same way are
// tried onwards once; taps that changed nothing are not tried onwards; and of the
// rest only the `beam` that leave the fewest enemies (then the most points) are. The
// taps of a sweep run in parallel over `jobs` forked copies of the game.
//
// It also plays `randomPlays` games of a player who taps at a random frame of the
// sweep every turn (from a fixed seed), and counts how many of them win.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/level_session.h"

namespace vornik {

struct SearchOptions {
  std::string contentDir;
  int jobs = 1;
  int shots = 3;        ///< deepest play tried, in shots
  int beam = 6;         ///< continuations tried onwards after each turn
  int randomPlays = 100;
  uint32_t seed = 1;    ///< of the random player
};

/// One tap of a play: the frame at which the turn began (the head charged) and the
/// frame of the tap, both as the trace counts frames.
struct PlayTap {
  long long chargedAt = 0;
  long long tapAt = 0;
};

struct LevelMeasure {
  LevelId id;
  std::string name;
  int pieces = 0;
  int shots = 0;          ///< shot markers of the level
  int scoreMax = 0;       ///< the catalogue's reference score
  float sweepSpeed = 0;   ///< degrees per second of the head
  int sweepFrames = 0;    ///< tap frames tried per turn
  int singleTapWins = 0;  ///< of the sweepFrames one-tap plays
  std::vector<int> singleTapWinOffsets;  ///< frames after the first charge of those taps
  int randomWins = 0;     ///< of randomPlays
  int randomPlays = 0;
  bool won = false;       ///< a winning play was found
  int bestScore = 0;
  int bestStars = 0;
  std::vector<PlayTap> bestPlay;
  long long playsRun = 0;  ///< turns played in all (each tap tried is one)

  double singleTapWinShare() const { return sweepFrames ? static_cast<double>(singleTapWins) / sweepFrames : 0; }
  double randomWinShare() const { return randomPlays ? static_cast<double>(randomWins) / randomPlays : 0; }
};

/// Solves one level. Saves go to a fresh temporary folder, removed afterwards.
/// Throws ContentError for a level that cannot be loaded, std::runtime_error when a
/// worker fails.
LevelMeasure SolveLevel(LevelId id, const SearchOptions& options);

/// The one-tap scan only: every tap frame of the first turn's sweep, in parallel.
/// Returns the number of winning taps (for benchmarks; `sweepFrames` is set).
int ScanSingleTaps(LevelId id, const SearchOptions& options, int* sweepFrames = nullptr);

}  // namespace vornik
