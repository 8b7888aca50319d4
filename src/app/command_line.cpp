/*
 * Binds each command-line option to a field of one Options object, then turns the parsed result
 * into a command and a run mode. The constructor builds the CLI11 parser with its validators, the
 * save subcommands and a table of options tied to run modes; other tools may add subcommands
 * before Parse runs. CLI11 writes the fields during parsing, so the mode is worked out afterwards,
 * and the table is checked against it last. The Options object is held by reference and pointer
 * throughout, so it must outlive the CommandLine.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "core/launch.h"

namespace vornik {

// Use the outputs only when this returns true: each number is stored as soon as it parses. "640x"
// sets width to 640, then fails on the missing height and leaves height as it was.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
  const char* end = text.data() + text.size();
  auto [x, ec1] = std::from_chars(text.data(), end, width);
  // The end test has to come before reading *x, since text such as "1280" leaves x one past the
  // last character.
  if (ec1 != std::errc() || x == end || (*x != 'x' && *x != 'X')) return false;
  auto [rest, ec2] = std::from_chars(x + 1, end, height);
  // rest == end refuses trailing characters, so "1280x720p" fails. from_chars accepts a minus sign
  // for an int, and the lower bound of 16 turns such values away.
  return ec2 == std::errc() && rest == end && width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

namespace {

// The longest run a limit may ask for: a year of frames at 60 a second. The bound
// keeps every count and time the runner derives from a limit finite and exact.
constexpr long long kMaxFrames = 60LL * 60 * 60 * 24 * 365;

// --frames: a whole number from 0 to kMaxFrames.
CLI::Validator FrameCount() {
  // A CLI11 validator returns an empty string to accept the text and a message to refuse it.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        long long n = -1;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // Comparing end with the end of the text refuses partly read input: "1.5" parses as 1 and
        // stops at the point. A number too large for long long is reported through ec.
        if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > kMaxFrames)
          return "expected a whole number of frames from 0 to " + std::to_string(kMaxFrames);
        return {};
      },
      "FRAMES");
}

// --seconds: a finite number from 0 to the time of kMaxFrames frames.
CLI::Validator SecondCount() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double s = -1;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
        // from_chars also reads "inf" and "nan" as doubles. Both comparisons are false for a NaN,
        // so only isfinite keeps it out.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(s) || s < 0 ||
            s > static_cast<double>(kMaxFrames) / 60)
          return "expected a number of seconds from 0 to " + std::to_string(kMaxFrames / 60);
        return {};
      },
      "SECONDS");
}

}  // namespace

CommandLine::CommandLine(Options& o)
    : app_(std::make_unique<CLI::App>(
          "Vornik — a physics puzzle game: aim, spit, break the structures, leave no enemy standing.")) {
  CLI::App& app = *app_;
  app.set_version_flag("--version", std::string("vornik ") + VORNIK_VERSION);
  // Bound to a member instead of an Options field, because the run mode also depends on
  // --screenshot and is settled in Parse.
  app.add_flag("--headless", headless_, "No window and no sound; every frame is exactly 1/60 s of real time");
  app.add_option("--scene", o.scene, "Start at this build index")->check(CLI::NonNegativeNumber);
  app.add_option_function<std::string>(
         "--level",
         [&o](const std::string& v) {
           // CLI11 runs the check below before this callback, so choice holds a value here and can
           // be dereferenced without a test.
           const auto choice = ParseLevelChoice(v);
           o.level = LevelChoice{choice->first, choice->second};
         },
         "Start at level L of season S (S:L), as the level select would")
      ->check([](const std::string& v) { return ParseLevelChoice(v) ? std::string() : "expected S:L, e.g. 1:0"; });
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(FrameCount());
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real time")->check(SecondCount());
  app.add_flag("--until-idle", o.untilIdle, "Stop when nothing more will happen without input");
  app.add_option("--input", o.inputFile, "Scripted input file")->check(CLI::ExistingFile);
  app.add_flag("--trace", o.trace, "Write the trace of game events as JSON lines on standard output");
  app.add_option("--content", o.contentDir, "Content folder (default: the game's own)")->check(CLI::ExistingDirectory);
  app.add_option("--baked", o.bakedDir,
                 "Folder of baked sprites and sounds (default: the game's own); what it lacks is drawn "
                 "and synthesised at the start");
  app.add_option("--data-dir", o.dataDir, "Keep saves and preferences in this folder");
  app.add_option("--seed", o.seed, "Seed of the random generator");
  app.add_option("--lang", o.lang, "Language code (en, de, fr, …) instead of the system's");
  app.add_option("--mic", o.micFile,
                 "Play by voice with this WAV file (at most 10 minutes) as the microphone, fed frame by frame in game time")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", o.screenshot,
                 "Render offscreen (no display needed) for --seconds and write the last frame as PNG");
  app.add_option_function<std::string>(
         "--size",
         [&o](const std::string& v) {
           ScreenSize size;
           // The result can be ignored because the check has already accepted the same text.
           // o.size is set only when the option is given, so an empty one still means the default
           // size.
           ParseScreenSize(v, size.width, size.height);
           o.size = size;
         },
         "Window or screenshot size WxH (default 1280x720)")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        return ParseScreenSize(v, w, h) ? std::string() : "expected WxH from 16x16 to 8192x8192, e.g. 1280x720";
      });
  app.add_option("--record", o.record,
                 "Window or screenshot: write the play as an input script that replays it headless");
  app.add_flag("--watch", o.watch,
               "Window: load the scene again whenever its scene file or a template, sprite or animation "
               "definition is saved");
  app.add_flag("--stats", o.stats, "Print frames=N avg_ms=… p99_ms=… of the frame times at exit");
  // The options that only some run modes have, and why.
  conflicts_ = {
      {[](const Options& o) { return !o.screenshot.empty(); }, {RunMode::Screenshot},
       "--screenshot draws the game; it cannot be combined with --headless"},
      {[](const Options& o) { return o.watch; }, {RunMode::Window},
       "--watch reloads the scene in a window; it cannot be combined with --headless or --screenshot"},
      {[](const Options& o) { return o.stats; }, {RunMode::Window, RunMode::Screenshot},
       "--stats measures the frame times of a window or screenshot run; a headless frame always lasts 1/60 s"},
      {[](const Options& o) { return !o.record.empty(); }, {RunMode::Window, RunMode::Screenshot},
       "--record records a window or screenshot run; a headless run's script is its record"},
  };
  // Kept for Parse, which reads the filled fields to derive the mode and test the conflicts.
  options_ = &o;

  CLI::App* save = app.add_subcommand("save", "Inspect or write a progress save file");
  // A bare "vornik save" is a parse error: exactly one of dump and write must follow.
  save->require_subcommand(1);
  dump_ = save->add_subcommand("dump", "Print a save file as JSON");
  dump_->add_option("FILE", o.saveFile, "Save file")->required();
  write_ = save->add_subcommand("write", "Write a save file from JSON");
  write_->add_option("JSON", o.saveJson, "JSON file, or - for standard input")->required();
  write_->add_option("FILE", o.saveFile, "Save file to write")->required();

}

// Defined here, where CLI::App is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CommandLine::~CommandLine() = default;

ParsedCommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
  CLI::App& app = *app_;
  try {
    // CLI11 takes a vector of arguments last one first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for help and version too. exit prints the text and returns 0 for those two; its
    // various error codes are all folded into 2.
    int code = app.exit(e);
    return {Command::Exit, code == 0 ? 0 : 2};
  }
  // An App converts to true once it was given in the arguments. The save commands return before
  // the mode is set, so o.mode keeps its default for them.
  if (*dump_) return {Command::SaveDump, 0};
  if (*write_) return {Command::SaveWrite, 0};
  Options& o = *options_;
  // Headless wins over a screenshot path. With both given the mode is Headless, which the
  // --screenshot entry does not list, so the loop below refuses the pair.
  o.mode = headless_ ? RunMode::Headless : !o.screenshot.empty() ? RunMode::Screenshot : RunMode::Window;
  // Only the first conflict in table order is reported.
  for (const ModeConflict& c : conflicts_)
    if (c.given(o) && std::find(c.modes.begin(), c.modes.end(), o.mode) == c.modes.end()) {
      std::cerr << "vornik: " << c.why << '\n';
      return {Command::Exit, 2};
    }
  return {Command::Game, 0};
}

}  // namespace vornik
