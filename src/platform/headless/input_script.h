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
// Blank lines and lines starting with # are ignored.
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
  static InputScript Load(const std::string& path);

  /// Feeds every event due at or before `realTime` into `input`.
  void Feed(double realTime, Input& input);
  /// No event is left to feed.
  bool Finished() const { return next_ >= events_.size(); }
  double lastEventTime() const { return events_.empty() ? 0 : events_.back().at; }

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    double at;
    Kind kind;
    int finger;
    Vec2 position;
  };
  void Add(double at, Kind kind, int finger, Vec2 position);
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace vornik
