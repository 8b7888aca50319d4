#include "platform/headless/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/input.h"
#include "engine/io/files.h"

namespace vornik {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kPinchFrames = 10;
constexpr Vec2 kReferenceCentre{960, 540};
// Bounds far beyond any real script: a day of play, and a finger a thousand screens
// off the picture; anything past them is a mistake, and a non-finite number would
// reach the game as a position.
constexpr int kMaxSeconds = 24 * 60 * 60;
constexpr int kMaxPixels = 1000 * 1920;
// A recorded hour of dragging is a few megabytes; the limit keeps a file that never
// ends (a device) from filling the memory.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

// A whole word as a finite decimal number ("nan", "inf" and numbers beyond a double's
// range are not).
bool ParseNumber(const std::string& word, double& value) {
  if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  const char* begin = word.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  return end == begin + word.size() && errno != ERANGE && std::isfinite(value);
}
}  // namespace

void InputScript::Add(double at, Kind kind, int finger, Vec2 position) {
  events_.push_back({at, kind, finger, position});
}

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    auto fail = [&](const std::string& why) {
      throw InputScriptError(fileName + ":" + std::to_string(number) + ": " + why + ": \"" + line + "\"");
    };
    // A '#' starts a comment, on a line of its own or after an event.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string first;
    if (!(words >> first)) continue;
    if (first == "seed") {
      long long seed = -1;
      std::string rest;
      if (!(words >> seed) || seed < 0 || seed > 0xffffffffLL || (words >> rest)) fail("expected \"seed N\" (0 to 4294967295)");
      script.seed_ = static_cast<uint32_t>(seed);
      continue;
    }
    if (first == "ideas") {
      if (script.ideas_) fail("a second \"ideas\" line");
      std::vector<std::string> names;
      for (std::string word; words >> word;) names.push_back(word);
      if (names.empty()) fail("expected \"ideas all\", \"ideas none\" or \"ideas NAME…\"");
      script.ideas_ = std::move(names);
      script.ideasPlace_ = fileName + ":" + std::to_string(number);
      continue;
    }
    if (first == "frame") {
      long long frame = 0;
      double length = 0;
      std::string rest;
      if (!(words >> frame >> length) || (words >> rest)) fail("expected \"frame N SECONDS\"");
      if (frame < 1) fail("frames are counted from 1");
      if (!(length > 0 && length <= 1)) fail("a frame lasts more than 0 and at most 1 second");
      script.frameLengths_[frame] = length;
      continue;
    }
    std::string atText, verb;
    if (first != "at" || !(words >> atText) || !(words >> verb)) fail("expected \"at SECONDS EVENT …\"");
    double at = 0;
    if (!ParseNumber(atText, at)) fail("expected \"at SECONDS EVENT …\": \"" + atText + "\" is not a number");
    if (at < 0) fail("the time must not be negative");
    if (at > kMaxSeconds) fail("the time must not exceed " + std::to_string(kMaxSeconds) + " seconds");
    std::vector<double> numbers;
    std::string word;
    while (words >> word) {
      double v = 0;
      if (!ParseNumber(word, v)) fail("\"" + word + "\" is not a number");
      if (std::abs(v) > kMaxPixels) fail("\"" + word + "\" lies beyond ±" + std::to_string(kMaxPixels) + " pixels");
      numbers.push_back(v);
    }
    auto needs = [&](size_t count) {
      if (numbers.size() != count) fail(verb + " takes " + std::to_string(count) + " numbers");
    };
    // Follow-up events of a tap or pinch go to the frames after the one `at` falls in
    // (frame k runs at k/60 s; a time belongs to the nearest frame, at least the first).
    const double frameOfAt = std::max(1.0, std::round(at / kFrame)) * kFrame;
    auto at2 = [&](size_t i) { return Vec2{static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1])}; };
    // The finger of down, move, up and cancel: an optional last number.
    auto finger = [&](size_t others) {
      if (numbers.size() != others && numbers.size() != others + 1)
        fail(verb + " takes " + std::to_string(others) + " numbers and perhaps a finger");
      if (numbers.size() == others) return 0;
      const double f = numbers[others];
      if (f < 0 || f > 1000 || f != static_cast<int>(f)) fail("a finger is a whole number from 0 to 1000");
      return static_cast<int>(f);
    };
    if (verb == "down") {
      const int f = finger(2);
      script.Add(at, Kind::Down, f, at2(0));
    } else if (verb == "move") {
      const int f = finger(2);
      script.Add(at, Kind::Move, f, at2(0));
    } else if (verb == "up") {
      script.Add(at, Kind::Up, finger(0), {});
    } else if (verb == "cancel") {
      script.Add(at, Kind::Cancel, finger(0), {});
    } else if (verb == "tap") {
      if (!numbers.empty()) needs(2);
      Vec2 p = numbers.empty() ? kReferenceCentre : at2(0);
      script.Add(at, Kind::Down, 0, p);
      script.Add(frameOfAt + kFrame, Kind::Up, 0, p);
    } else if (verb == "pinch") {
      needs(5);
      Vec2 a = at2(0), b = at2(2);
      Vec2 apart = (b - a).Normalized();
      if (apart == Vec2{}) apart = {1, 0};
      float half = static_cast<float>(numbers[4]) / 2;
      script.Add(at, Kind::Down, 0, a);
      script.Add(at, Kind::Down, 1, b);
      for (int f = 1; f <= kPinchFrames; ++f) {
        float t = static_cast<float>(f) / kPinchFrames;
        script.Add(frameOfAt + f * kFrame, Kind::Move, 0, a - apart * (half * t));
        script.Add(frameOfAt + f * kFrame, Kind::Move, 1, b + apart * (half * t));
      }
      script.Add(frameOfAt + (kPinchFrames + 1) * kFrame, Kind::Up, 0, {});
      script.Add(frameOfAt + (kPinchFrames + 1) * kFrame, Kind::Up, 1, {});
    } else {
      fail("unknown event \"" + verb + "\" (down, move, up, cancel, tap or pinch)");
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& x, const Event& y) { return x.at < y.at; });
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  Result<Bytes> bytes = ReadFile(path, kMaxScriptBytes);
  if (!bytes) throw InputScriptError(bytes.ErrorMessage());
  return Parse(std::string(bytes->begin(), bytes->end()), path);
}

void InputScript::Feed(double realTime, Input& input) {
  // Half a frame of tolerance: "at 2.50" belongs to the frame that ends at 2.5 s.
  while (next_ < events_.size() && events_[next_].at <= realTime + kFrame / 2) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::Down: input.PointerDown(e.finger, e.position); break;
      case Kind::Move: input.PointerMove(e.finger, e.position); break;
      case Kind::Up: input.PointerUp(e.finger); break;
      case Kind::Cancel: input.PointerCancel(e.finger); break;
    }
  }
}

double InputScript::FrameLength(long long frame) const {
  auto it = frameLengths_.find(frame);
  return it == frameLengths_.end() ? kFrame : it->second;
}

}  // namespace vornik
