#pragma once
// Scripted input for headless runs, one event per line (times in seconds of real time
// since start, positions in pixels of the 1920×1080 reference screen, origin at the
// bottom left, y up — the engine's screen convention):
//   at 2.50 down X Y       finger 0 goes down
//   at 2.60 move X Y       finger 0 moves
//   at 3.00 up             finger 0 is lifted
//   at 4.00 tap [X Y]      down in that frame, up in the next (default: the centre)
//   at 5.0 pinch X1 Y1 X2 Y2 DIST   two fingers go down and move apart by DIST pixels
//                                   over 10 frames, then lift
//   at 6.0 cancel          finger 0 is lost (the window lost focus)
// down, move, up and cancel take the finger's number after their other numbers
// ("at 2.5 down 400 300 1": finger 1); without it they act on finger 0.
// A recorded play also names its seed and the frames that did not last 1/60 s:
//   seed 5489              the random generator's seed (unless the command line gives one)
//   frame 153 0.0213       frame 153 (as the trace counts frames) lasts 0.0213 s
// and which of the game's new ideas had been introduced to the player when it began,
// so that the same cards show (or not) whatever profile replays it:
//   ideas all | none | NAME…   e.g. "ideas glass tnt" (the game knows the names)
// A # starts a comment, on a line of its own or after an event; blank lines are
// ignored. Times lie from 0 to a day, positions and distances within a thousand
// screens of the picture; a number beyond those, "nan" or "inf" is an error.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/vector.h"

namespace vornik {

class Input;

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputScript {
 public:
  /// Parses a script; throws InputScriptError naming the file and line.
  static InputScript Parse(const std::string& text, const std::string& fileName);
  /// Reads and parses a file of at most 64 MB (a longer one, or a device that never
  /// ends, is an error).
  static InputScript Load(const std::string& path);

  /// Feeds every event due at or before `realTime` into `input`.
  void Feed(double realTime, Input& input);
  /// No event is left to feed.
  bool Finished() const { return next_ >= events_.size(); }
  double lastEventTime() const { return events_.empty() ? 0 : events_.back().at; }

  /// The seed the script names, if any.
  std::optional<uint32_t> seed() const { return seed_; }
  /// The words of the script's "ideas" line, if it has one, and where that line is
  /// ("play.input:3"), for the game's message about a word it does not know.
  const std::optional<std::vector<std::string>>& ideas() const { return ideas_; }
  const std::string& ideasPlace() const { return ideasPlace_; }
  /// Seconds of real time that frame `frame` (counted from 1) lasts: 1/60 unless the
  /// script says otherwise.
  double FrameLength(long long frame) const;

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Event {
    double at;
    Kind kind;
    int finger;
    Vec2 position;
  };
  void Add(double at, Kind kind, int finger, Vec2 position);
  std::vector<Event> events_;
  size_t next_ = 0;
  std::optional<uint32_t> seed_;
  std::optional<std::vector<std::string>> ideas_;
  std::string ideasPlace_;
  std::map<long long, double> frameLengths_;
};

}  // namespace vornik
