#pragma once
// `vornik solve`: measures levels by playing them (see level_search.h).
//   vornik solve --level S:L [--jobs N] [--shots K] [--write-play]
//   vornik solve --season N  [--jobs N] [--shots K] [--write-play]
// prints one line per level,
//   level=S:L pieces=… shots=… single_tap_win=…% best_score=… best_stars=… random_win=…%
// with --write-play stores each level's best winning play as its stored play, and for
// a season writes the table docs/levels.md beside the content folder.
#include <ostream>
#include <string>

#include "tools/solver/level_search.h"

namespace CLI {
class App;
}

namespace vornik {

class SolveCommand {
 public:
  /// Adds the subcommand to `app`.
  explicit SolveCommand(CLI::App& app);
  bool chosen() const;
  /// Returns the exit status: 0, 1 when a play to write was not found or could not be
  /// written, 2 for bad arguments or content.
  int Run(const std::string& contentDir, std::ostream& out, std::ostream& err);

 private:
  CLI::App* command_ = nullptr;
  std::string level_;
  int season_ = -1;
  bool writePlay_ = false;
  SearchOptions search_;
};

/// The line `vornik solve` prints for a level.
std::string MeasureLine(const LevelMeasure& m);

/// The season's table (docs/levels.md).
std::string SeasonTable(int season, const std::vector<LevelMeasure>& levels, const SearchOptions& options);

}  // namespace vornik
