#include "engine/io/json_text.h"

#include <set>
#include <vector>

namespace vornik {
namespace {

/// Follows the parser through the document in a pass of its own, ahead of the parse
/// that builds it: a value the parser refuses is named by its JSON path, a key that its
/// object already has is refused, and a document nested deeper than kMaxJsonDepth is
/// refused before anything recursive reads it. (The parser's callback form would do the
/// same in one pass, but searches each array for discarded values as every object in it
/// ends: quadratic in the array's length.)
class JsonPathTracker : public nlohmann::json_sax<nlohmann::json> {
 public:
  using Json = nlohmann::json;
  bool null() override { return ValueDone(); }
  bool boolean(bool) override { return ValueDone(); }
  bool number_integer(Json::number_integer_t) override { return ValueDone(); }
  bool number_unsigned(Json::number_unsigned_t) override { return ValueDone(); }
  bool number_float(Json::number_float_t, const Json::string_t&) override { return ValueDone(); }
  bool string(Json::string_t&) override { return ValueDone(); }
  bool binary(Json::binary_t&) override { return ValueDone(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(Json::string_t& key) override {
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      f.key = key;
      if (!f.keys.insert(f.key).second)
        throw JsonTextError(JsonTextError::Kind::Value, "the key \"" + f.key + "\" is given twice", 0, 0, Path());
    }
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  /// Hands the parser's own error on, to be reported as the document parse would.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (auto* syntax = dynamic_cast<const Json::parse_error*>(&e)) throw *syntax;
    if (auto* range = dynamic_cast<const Json::out_of_range*>(&e)) throw *range;
    throw JsonTextError(JsonTextError::Kind::Value, e.what(), 0, 0, Path());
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
  bool Open(bool isArray) {
    if (frames_.size() >= kMaxJsonDepth)
      throw JsonTextError(JsonTextError::Kind::Value,
                          "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of objects and arrays", 0,
                          0, Path());
    frames_.push_back({isArray, 0, {}, {}});
    return true;
  }
  bool Close() {
    if (!frames_.empty()) frames_.pop_back();
    return ValueDone();
  }
  bool ValueDone() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    return true;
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
    nlohmann::json::sax_parse(text.begin(), text.end(), &tracker, nlohmann::json::input_format_t::json, true,
                              ignoreComments);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, ignoreComments);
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
