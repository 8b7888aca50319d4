/*
 * Offers the solver as a subcommand: it measures one level or every level of a season, prints a
 * line for each, and can store winning plays and write a season's table. The constructor binds the
 * options before parsing; after it, chosen tells whether the subcommand was given, and Run uses
 * the values. Run returns 0 on success, 2 for a bad choice or bad content, and 1 when solving or
 * writing fails.
 */
#include "tools/solver/solve_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/scene/load_context.h"
#include "tools/solver/scratch_folder.h"
#include "tools/solver/stored_play.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

/// The number of levels of `season` in the authored catalogue; -1 when there is no
/// such season.
int SeasonLevelCount(const std::string& contentDir, int season) {
  const GameData catalogue = AuthoredCatalogue(contentDir);
  if (season < 0 || static_cast<size_t>(season) >= catalogue.seasons.size()) return -1;
  return static_cast<int>(catalogue.seasons[static_cast<size_t>(season)].levels.size());
}

Status WriteText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // The folder's error code is dropped; what the caller learns is the Status of the write that
  // follows.
  fs::create_directories(path.parent_path(), ec);
  return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

/// Replays the best play and, when it wins as found, stores it. Returns false (with a
/// message on `err`) otherwise.
bool WritePlay(const std::string& contentDir, const LevelMeasure& m, std::ostream& out, std::ostream& err) {
  const std::string where = std::to_string(m.id.season) + ":" + std::to_string(m.id.level);
  if (!m.won) {
    err << "vornik: solve: no winning play found for level " << where << "; nothing written\n";
    return false;
  }
  std::vector<long long> taps;
  for (const PlayTap& t : m.bestPlay) taps.push_back(t.tapAt);
  // Only the tap frames go into the replay. The play has to win again from them alone, with the
  // same score and stars, before anything is stored.
  const ReplayedPlay play = ReplayTaps(contentDir, m.id, taps);
  if (!play.won || play.score != m.bestScore || play.stars != m.bestStars) {
    err << "vornik: solve: the play found for level " << where << " (score " << m.bestScore << ", " << m.bestStars
        << " stars) replays from its script to " << (play.won ? "a win" : "no win") << " with score " << play.score
        << ", " << play.stars << " stars; nothing written\n";
    return false;
  }
  const fs::path path = StoredPlayPath(contentDir, m.id);
  if (Status s = WriteText(path, StoredPlayText(m, play)); !s) {
    err << "vornik: solve: " << s.ErrorMessage() << '\n';
    return false;
  }
  out << "wrote " << path.string() << '\n';
  return true;
}

}  // namespace

// Gives the level index as --level takes it, counted from 0, and no line end. best_score is
// printed even when no win was found, where the table shows a dash.
std::string MeasureLine(const LevelMeasure& m) {
  std::ostringstream line;
  line << "level=" << m.id.season << ":" << m.id.level << " pieces=" << m.pieces << " shots=" << m.shots
       << " single_tap_win=" << Percent(m.singleTapWinShare()) << " best_score=" << m.bestScore
       << " best_stars=" << m.bestStars << " random_win=" << Percent(m.randomWinShare());
  return line.str();
}

// The options have to be the ones the levels were measured with, since the text quotes their shots
// and randomPlays.
std::string SeasonTable(int season, const std::vector<LevelMeasure>& levels, const SearchOptions& o) {
  std::ostringstream t;
  t << "# Season " << season << ": how its levels play\n\n"
    << "Measured by `vornik solve --season " << season << "`, which plays every level headless from a fresh save. "
    << "*Single-tap wins*: the share of the taps over one sweep of the head (every frame) that win the level with "
    << "one shot. *Best score* and *best stars*: the best winning play found, tapping at any frame of each sweep, "
    << "at most " << o.shots << " shots deep. *Random win*: the share of " << o.randomPlays
    << " games of a player who taps at a random moment of each turn that win. *scoreMax*: the reference score "
    << "of the stars (0.3, 0.6 and 0.9 of it give one, two and three).\n\n"
    << "| S-L | name | pieces | shots | single-tap wins | best score | best stars | random win | scoreMax |\n"
    << "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n";
  // The level is counted from 1 here and the season is not shifted: level 1:0 of the printed lines
  // is row 1-1.
  for (const LevelMeasure& m : levels)
    t << "| " << m.id.season << "-" << (m.id.level + 1) << " | " << m.name << " | " << m.pieces << " | " << m.shots
      << " | " << Percent(m.singleTapWinShare()) << " | " << (m.won ? std::to_string(m.bestScore) : "–") << " | "
      << m.bestStars << " | " << Percent(m.randomWinShare()) << " | " << m.scoreMax << " |\n";
  return t.str();
}

// CLI11 writes the parsed values straight into the members, so this object must stay at its
// address until parsing is done.
SolveCommand::SolveCommand(CLI::App& app) {
  command_ = app.add_subcommand("solve", "Measure levels by playing them: every tap frame of each sweep, shot after shot");
  command_->fallthrough();
  auto* level = command_->add_option("--level", level_, "The level S:L to solve")->check([](const std::string& v) {
    return ParseLevelChoice(v) ? std::string() : "expected S:L, e.g. 1:0";
  });
  auto* season = command_->add_option("--season", season_, "Solve every level of season N and write docs/levels.md")
                     ->check(CLI::NonNegativeNumber);
  level->excludes(season);
  command_->add_option("--jobs", search_.jobs, "Worker processes (default: one per core)")->check(CLI::Range(1, 256));
  command_->add_option("--shots", search_.shots, "Deepest play tried, in shots (default 3)")->check(CLI::Range(1, 20));
  // 0 keeps no outcome to go on from, so the search ends with the first shot.
  command_->add_option("--beam", search_.beam, "Settled outcomes tried onwards after each shot (default 6)")
      ->check(CLI::Range(0, 200));
  command_->add_option("--random-plays", search_.randomPlays, "Games of the random player (default 100)")
      ->check(CLI::Range(0, 100000));
  command_->add_flag("--write-play", writePlay_, "Store the best winning play as content/plays/level_S_L.input");
  // hardware_concurrency may return 0 when the count is unknown, so at least one job is used. It
  // is assigned before parsing, so --jobs replaces it.
  search_.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool SolveCommand::chosen() const { return command_->parsed(); }

int SolveCommand::Run(const std::string& contentDir, std::ostream& out, std::ostream& err) {
  search_.contentDir = contentDir;
  std::vector<LevelId> ids;
  try {
    if (!level_.empty()) {
      // The option's check has accepted this text during parsing, so the result holds a value.
      auto [s, l] = *ParseLevelChoice(level_);
      ids.push_back({s, l});
    } else if (season_ >= 0) {
      const int count = SeasonLevelCount(contentDir, season_);
      if (count < 0) {
        err << "vornik: solve: the level catalogue has no season " << season_ << '\n';
        return 2;
      }
      for (int l = 0; l < count; ++l) ids.push_back({season_, l});
    } else {
      err << "vornik: solve: give --level S:L or --season N\n";
      return 2;
    }
    int status = 0;
    std::vector<LevelMeasure> measured;
    for (const LevelId& id : ids) {
      measured.push_back(SolveLevel(id, search_));
      // std::endl also flushes, so each result shows as soon as its level is done.
      out << MeasureLine(measured.back()) << std::endl;
      // A play that cannot be stored turns the exit code to 1, but the remaining levels are still
      // solved.
      if (writePlay_ && !WritePlay(contentDir, measured.back(), out, err)) status = 1;
    }
    if (season_ >= 0) {
      // Made absolute first, because the parent of a bare "content" is empty: run from /game, it
      // gives /game/docs/levels.md. The table comes after the last level, so an exception before
      // that leaves an earlier table as it was.
      const fs::path table = fs::weakly_canonical(fs::absolute(contentDir)).parent_path() / "docs" / "levels.md";
      if (Status s = WriteText(table, SeasonTable(season_, measured, search_)); !s) {
        err << "vornik: solve: " << s.ErrorMessage() << '\n';
        return 1;
      }
      out << "wrote " << table.string() << '\n';
    }
    return status;
  } catch (const ContentError& e) {
    // An exception from one level ends the whole run; plays already stored stay on disk.
    err << "vornik: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    err << "vornik: solve: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace vornik
