/*
 * Replays a list of tap frames through the real engine, records what happened from its trace
 * events, and turns that record into a commented input script. The replay and the written script
 * format their taps through the same helper, so both carry identical times. The script's closing
 * line is read back by the parser at the end, so the wording of the two must change together.
 */
#include "tools/solver/stored_play.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include "core/game_data_manager.h"
#include "core/idea.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "platform/headless/headless_runner.h"
#include "tools/solver/scratch_folder.h"

namespace vornik {

namespace fs = std::filesystem;

fs::path StoredPlayPath(const std::string& contentDir, LevelId id) {
  return fs::path(contentDir) / "plays" /
         ("level_" + std::to_string(id.season) + "_" + std::to_string(id.level) + ".input");
}

std::string TapLines(const std::vector<long long>& tapFrames) {
  std::string out;
  char line[64];
  for (long long f : tapFrames) {
    // Frame 125 becomes "at 2.0833 tap": 125 / 60, kept to four decimals.
    std::snprintf(line, sizeof line, "at %.4f tap\n", static_cast<double>(f) / 60.0);
    out += line;
  }
  return out;
}

ReplayedPlay ReplayTaps(const std::string& contentDir, LevelId id, const std::vector<long long>& tapFrames) {
  // Declared outside the engine's block so that the save folder outlives the engine using it.
  ScratchFolder folder("vornik-replay");
  ReplayedPlay play;
  {
    Engine engine;
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = folder.str();
    bool away = true;  // the level has left the player's hands since the last charge
    long long lastCharge = 0;
    size_t nextTap = 0;
    // Added before the launch so that events traced during it are heard too.
    engine.trace.AddListener([&](const nlohmann::ordered_json& e) {
      const std::string& event = e["event"];
      const long long frame = e["frame"];
      // Turns open lazily, at the first event at or past the tap's frame, and before that event is
      // handled. With a tap at 190, a piece destroyed at frame 190 therefore counts for the new
      // turn, and a charge at 190 for the next one.
      while (nextTap < tapFrames.size() && frame >= tapFrames[nextTap]) {
        play.turns.push_back({lastCharge, tapFrames[nextTap], {}});
        ++nextTap;
      }
      if (event == "state") {
        const std::string& s = e["state"];
        // Going Charged, Awaiting, Charged keeps the first charge's frame; only some other state
        // in between lets a new charge count.
        if (s == "Charged" && away) lastCharge = frame, away = false;
        else if (s != "Charged" && s != "Awaiting") away = true;
      } else if (event == "destroyed" && !play.turns.empty()) {
        play.turns.back().broken.push_back(e["piece"]);
      } else if (event == "result") {
        play.won = e["outcome"] == "win";
        play.score = e["score"];
        play.stars = e["stars"];
      }
    });
    LaunchPoint start;
    start.level = std::make_pair(id.season, id.level);
    LaunchGame(engine, contentDir, start);
    SetIdeasSeenThisRun(AllIdeasBits());  // as the stored play's "ideas all" line says
    HeadlessRunner runner(engine, InputScript::Parse(TapLines(tapFrames), "the solver's play"));
    HeadlessLimits limits;
    limits.untilIdle = true;
    // Caps a play that never goes idle at 1800 seconds; without a result event `won` stays false.
    limits.seconds = 60.0 * 30;
    runner.Run(limits);
  }
  return play;
}

// Expects a won play, since the closing line says so without checking `play.won`.
std::string StoredPlayText(const LevelMeasure& level, const ReplayedPlay& play) {
  std::ostringstream out;
  const size_t shots = play.turns.size();
  out << "# " << level.name << " (--level " << level.id.season << ":" << level.id.level << "): a winning play in "
      << shots << (shots == 1 ? " shot" : " shots") << ".\n";
  out << "# Each tap is timed against the head's sweep: every turn the head charges by itself\n";
  out << "# (at the frame named below, 60 frames a second) and then sweeps at " << level.sweepSpeed
      << " degrees a second.\n";
  out << "# The cards of the new ideas are taken as seen, as on a second play.\n";
  out << "ideas all\n";
  for (const ReplayedPlay::Turn& t : play.turns) {
    // Charged at 130 and tapped at 190 reads "60 frames later".
    out << "# charged at frame " << t.chargedAt << ", tap " << (t.tapAt - t.chargedAt) << " frames later; breaks ";
    if (t.broken.empty()) out << "nothing";
    for (size_t i = 0; i < t.broken.size(); ++i) out << (i ? ", " : "") << t.broken[i];
    out << "\n" << TapLines({t.tapAt});
  }
  out << "# the level is won: score " << play.score << ", " << play.stars << (play.stars == 1 ? " star" : " stars")
      << "\n";
  return out.str();
}

std::optional<StatedResult> ParseStatedResult(const std::string& playText) {
  // Accepts "1 star" as well as "3 stars"; the star count is a single digit.
  static const std::regex stated(R"(#\s*the level is won: score (-?\d+), (\d) stars?)");
  std::smatch m;
  if (!std::regex_search(playText, m, stated)) return std::nullopt;
  // `std::stoi` throws if the score does not fit an int.
  return StatedResult{std::stoi(m[1]), std::stoi(m[2])};
}

}  // namespace vornik
