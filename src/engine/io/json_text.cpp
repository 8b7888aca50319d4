#include "engine/io/json_text.h"

#include <functional>
#include <set>
#include <vector>

namespace vornik {
namespace {

/// Follows the parser through the document, so that a value it refuses is named by
/// its JSON path, and refuses a key that its object already has.
class JsonPathTracker {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start: frames_.push_back({false, 0, {}, {}}); break;
      case E::array_start: frames_.push_back({true, 0, {}, {}}); break;
      case E::key:
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second)
            throw JsonTextError(JsonTextError::Kind::Value, "the key \"" + f.key + "\" is given twice", 0, 0,
                                Path());
        }
        break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) frames_.pop_back();
        ValueDone();
        break;
      case E::value: ValueDone(); break;
    }
    return true;
  }
  /// The path of the value being read when the parser stopped.
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) path += "/" + (f.isArray ? std::to_string(f.index) : Escaped(f.key));
    return path.empty() ? "/" : path;
  }

 private:
  struct Frame {
    bool isArray;
    std::size_t index;
    std::string key;
    std::set<std::string> keys;  // of an object: the keys read so far
  };
  // A key as a JSON pointer writes it ("~" and "/" escaped).
  static std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
  }
  void ValueDone() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }
  std::vector<Frame> frames_;
};

// The parser's words without its "[json.exception.…] " prefix.
std::string Reason(const std::string& what) {
  auto cut = what.find("] ");
  return cut == std::string::npos ? what : what.substr(cut + 2);
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, bool ignoreComments) {
  JsonPathTracker tracker;
  try {
    return nlohmann::json::parse(text.begin(), text.end(), std::ref(tracker), true, ignoreComments);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw JsonTextError(JsonTextError::Kind::Syntax, Reason(e.what()), line, column, "");
  } catch (const nlohmann::json::exception& e) {
    // A number no field could hold: the parser names no place, the tracker does.
    throw JsonTextError(JsonTextError::Kind::Value, Reason(e.what()), 0, 0, tracker.Path());
  }
}

}  // namespace vornik
