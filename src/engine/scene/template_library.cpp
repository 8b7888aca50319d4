#include "engine/scene/template_library.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/scene/load_context.h"

namespace vornik {

namespace fs = std::filesystem;

const std::string& TemplateRef::name() const {
  static const std::string none;
  return desc ? desc->name : none;
}

namespace {

/// Follows the parser through the document, so that a value it refuses (a number
/// beyond any type's range, such as 1e400) is named by its JSON path, and a document
/// nested too deeply is refused before any of it is built. A pass of its own ahead of
/// the parse that builds the document: the parser's callback form searches each array
/// for discarded values as every object in it ends, which is quadratic in its length.
class JsonPathTracker : public nlohmann::json_sax<nlohmann::json> {
 public:
  using Json = nlohmann::json;
  explicit JsonPathTracker(const std::string& displayName) : displayName_(displayName) {}
  bool null() override { return ValueDone(); }
  bool boolean(bool) override { return ValueDone(); }
  bool number_integer(Json::number_integer_t) override { return ValueDone(); }
  bool number_unsigned(Json::number_unsigned_t) override { return ValueDone(); }
  bool number_float(Json::number_float_t, const Json::string_t&) override { return ValueDone(); }
  bool string(Json::string_t&) override { return ValueDone(); }
  bool binary(Json::binary_t&) override { return ValueDone(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(Json::string_t& key) override {
    if (!frames_.empty()) frames_.back().key = key;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  /// Hands the parser's own error on, to be reported as the document parse would.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (auto* syntax = dynamic_cast<const Json::parse_error*>(&e)) throw *syntax;
    if (auto* range = dynamic_cast<const Json::out_of_range*>(&e)) throw *range;
    throw ContentError(displayName_ + ": " + Path() + ": " + e.what());
  }

  /// The path of the value being read when the parser stopped.
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) path += "/" + (f.isArray ? std::to_string(f.index) : f.key);
    return path.empty() ? "/" : path;
  }

 private:
  struct Frame {
    bool isArray;
    size_t index;
    std::string key;
  };
  bool Open(bool isArray) {
    // Refused while reading, before the document exists: copying or walking one nested
    // deeper would recurse past the stack.
    if (frames_.size() >= kMaxJsonDepth)
      throw ContentError(displayName_ + ": " + Path() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels of objects and arrays");
    frames_.push_back({isArray, 0, {}});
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
  const std::string& displayName_;
  std::vector<Frame> frames_;
};

/// The JSON pointer of a value nested deeper than kMaxJsonDepth in `root`, or none;
/// walks without recursing.
std::optional<std::string> TooDeep(const nlohmann::json& root) {
  if (!root.is_structured()) return std::nullopt;
  struct Level {
    const nlohmann::json* value;
    nlohmann::json::const_iterator next;
  };
  std::vector<Level> path{{&root, root.begin()}};
  while (!path.empty()) {
    Level& top = path.back();
    if (top.next == top.value->end()) {
      path.pop_back();
      continue;
    }
    auto child = top.next++;
    if (!child->is_structured()) continue;
    if (path.size() >= kMaxJsonDepth) {
      std::string pointer;
      for (const Level& l : path) {
        auto taken = std::prev(l.next);
        pointer += "/" + (l.value->is_object() ? taken.key() : std::to_string(taken - l.value->begin()));
      }
      return pointer;
    }
    path.push_back({&*child, child->begin()});
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName) {
  // Content files are a few hundred kilobytes at most; a larger one (or a device that
  // never ends) is refused before it is read into memory.
  constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw ContentError(displayName + ": cannot be read (not a regular file)");
  if (fs::file_size(path, ec) > kMaxContentFileBytes)
    throw ContentError(displayName + ": larger than any content file may be (16 MB)");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(displayName + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  JsonPathTracker tracker(displayName);
  try {
    nlohmann::json::sax_parse(text, &tracker, nlohmann::json::input_format_t::json, true, /*ignore_comments=*/true);
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a designer can find.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
    }
    std::string what = e.what();
    auto cut = what.find("parse error");
    throw ContentError(displayName + ": line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": invalid JSON (" +
                       (cut == std::string::npos ? what : what.substr(cut)) + ")");
  } catch (const nlohmann::json::exception& e) {
    // A number no field could hold: the parser names no place, the tracker does.
    std::string what = e.what();
    auto cut = what.find("] ");
    throw ContentError(displayName + ": " + tracker.Path() + ": " +
                       (cut == std::string::npos ? what : what.substr(cut + 2)));
  }
}

void TemplateLibrary::Add(TemplateDesc desc) {
  if (auto it = templates_.find(desc.name); it != templates_.end())
    throw ContentError(desc.file + ": template name \"" + desc.name + "\" is already used by " + it->second.file);
  if (auto deep = TooDeep(desc.object))
    throw ContentError(desc.file + ": " + *deep + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                       " levels of objects and arrays");
  std::string name = desc.name;
  templates_.emplace(std::move(name), std::move(desc));
}

void TemplateLibrary::LoadFolder(const std::string& folder, const std::string& displayRoot) {
  if (!fs::is_directory(folder)) return;
  std::vector<fs::path> files;
  for (auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (auto& p : files) {
    std::string display = displayRoot + "/" + fs::relative(p, folder).generic_string();
    TemplateDesc desc;
    desc.name = p.stem().string();
    desc.file = display;
    desc.object = ReadJsonFile(p.string(), display);
    Add(std::move(desc));
  }
}

const TemplateDesc* TemplateLibrary::Find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace vornik
