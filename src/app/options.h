#pragma once
// The command line of the vornik program.
#include <optional>
#include <ostream>
#include <string>

namespace vornik {

struct Options {
  bool headless = false;
  int scene = 0;
  std::string level;  // "S:L", empty: none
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
  std::string screenshot;  // write the last frame here (offscreen, no display)
  std::string size;        // "WxH" of the window or screenshot, empty: 1280x720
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
