#pragma once
// A level's stored play: content/plays/level_S_L.input, an input script that wins the
// level from a fresh save, with comments that a designer can read and that the tests
// check: which frame each turn began at, how long after it the tap came and what the
// shot broke, and at the end the result, as
//   # the level is won: score 15250, 3 stars
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/level_search.h"

namespace vornik {

/// content/plays/level_S_L.input under `contentDir`.
std::filesystem::path StoredPlayPath(const std::string& contentDir, LevelId id);

/// One "at T tap" line per tap frame (frame n ends at n/60 s of real time).
std::string TapLines(const std::vector<long long>& tapFrames);

/// A play as it went when replayed from its script.
struct ReplayedPlay {
  bool won = false;
  int score = 0;
  int stars = 0;
  struct Turn {
    long long chargedAt = 0;  // the frame at which the head charged by itself, or 0
    long long tapAt = 0;
    std::vector<std::string> broken;  // pieces destroyed until the next tap, in order
  };
  std::vector<Turn> turns;
};

/// Plays the taps as an input script from scene 0 with a fresh save folder, as
/// `vornik --headless --level S:L --input FILE --until-idle` does.
ReplayedPlay ReplayTaps(const std::string& contentDir, LevelId id, const std::vector<long long>& tapFrames);

/// The commented script of a replayed winning play.
std::string StoredPlayText(const LevelMeasure& level, const ReplayedPlay& play);

/// The result a stored play states in its closing comment.
struct StatedResult {
  int score = 0;
  int stars = 0;
};
std::optional<StatedResult> ParseStatedResult(const std::string& playText);

}  // namespace vornik
