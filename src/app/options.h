#pragma once
// The options of the vornik program, parsed once into these types (app/command_line.h)
// from the command line or the page's address.
#include <optional>
#include <ostream>
#include <string>

namespace vornik {

/// A level of the catalogue, "S:L" on the command line: season S, level L of it.
struct LevelChoice {
  int season = 0;
  int level = 0;
  /// "S:L" again.
  std::string Text() const { return std::to_string(season) + ":" + std::to_string(level); }
};

/// The window's or the screenshot's size in pixels.
struct ScreenSize {
  int width = 1280;
  int height = 720;
};

enum class RunMode {
  Window,      // the game in a window, in real time
  Screenshot,  // drawn offscreen (no display needed) for a time, the last frame kept
  Headless,    // no window and no sound; every frame exactly 1/60 s
};

struct Options {
  RunMode mode = RunMode::Window;
  int scene = 0;
  std::optional<LevelChoice> level;  // none: start at `scene`
  std::optional<long long> frames;
  std::optional<double> seconds;
  bool untilIdle = false;
  std::string inputFile;
  bool trace = false;
  std::ostream* traceStream = nullptr;  // where the trace goes; null: standard output
  std::string contentDir;  // empty: the default content folder
  std::string bakedDir;    // baked sprites and sounds; empty: the default baked folder
  std::string dataDir;     // empty: the user's folders
  std::optional<unsigned> seed;
  std::string lang;  // empty: the system's language
  std::string micFile;  // a WAV file fed as the microphone (voice control on); empty: none

  // desktop front-end
  std::string screenshot;  // for RunMode::Screenshot: write the last frame here
  std::optional<ScreenSize> size;  // of the window or screenshot; none: 1280x720
  bool stats = false;      // print frame-time statistics at exit
  std::string record;      // write the play as an input script here
  bool watch = false;      // reload the scene when its content files are saved

  // save tool
  std::string saveCommand;  // "dump" or "write"
  std::string saveJson;
  std::string saveFile;
};

/// The content folder used when --content is not given: the installed one next to the
/// program, else the source tree's.
std::string DefaultContentDir(const char* argv0);

/// The baked assets used when --baked is not given: the installed ones next to the
/// program, else the build's.
std::string DefaultBakedDir(const char* argv0);

/// "WxH" (each from 16 to 8192) as a width and height; false for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace vornik
