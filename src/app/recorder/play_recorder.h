#pragma once
// Records a play in the window (or a screenshot run) as an input script that plays
// the same game headless, event for event in the trace: every touch as the front-end
// fed it, in the frame it was fed in, the seed, and the length of every frame that
// did not last exactly 1/60 s, and the new ideas the player had been shown when the
// recording began (whose cards do not show again). A designer keeps a good play found
// by hand this way:
//   vornik --level 1:0 --record my.input         (play, then close the window)
//   vornik --headless --level 1:0 --input my.input --until-idle --trace
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/io/result.h"

namespace vornik {

class Engine;

class PlayRecorder {
 public:
  /// Starts recording what is fed into the engine's input; the engine has run no
  /// frame yet (the game is launched), and its random generator was seeded with `seed`.
  PlayRecorder(Engine& engine, uint32_t seed);
  ~PlayRecorder();
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;

  /// To be called after every frame with its length in seconds of real time.
  void AfterFrame(double length);
  long long frames() const { return static_cast<long long>(lengths_.size()); }

  /// The recording as an input script; `comment` (lines without "#") heads it.
  std::string Script(const std::string& comment) const;
  /// Writes the script (see WriteOutputFile: a file atomically, a device in place).
  Status Write(const std::filesystem::path& file, const std::string& comment) const;

 private:
  struct Event {
    long long frame;  // the frame it was fed before, counted from 1
    Input::RawEvent raw;
  };
  void Observe(const Input::RawEvent& e);

  Engine& engine_;
  uint32_t seed_;
  std::string ideasLine_;  // the ideas introduced at the start
  std::vector<Event> events_;
  std::vector<double> lengths_;  // of frames 1, 2, …
  std::set<int> fingers_;        // every finger seen, for a cancel of all
};

}  // namespace vornik
