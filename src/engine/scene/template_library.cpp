/*
 * Reads content files into JSON and keeps the templates by name. LoadFolder gathers the .json
 * paths below a folder, sorts them, and passes each through ReadJsonFile and then Add, where a
 * template enters the map. The checks refuse bad content by throwing ContentError, and templates
 * added before the failing one stay in the library. Nothing here removes an entry and map nodes do
 * not move, so a pointer from Find survives later additions.
 */
#include "engine/scene/template_library.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/io/json_text.h"
#include "engine/scene/load_context.h"

namespace vornik {

namespace fs = std::filesystem;

// The static empty string gives an unset reference something that outlives the call to return by
// reference.
const std::string& TemplateRef::name() const {
  static const std::string none;
  return desc ? desc->name : none;
}

namespace {

/// The JSON pointer of a value nested deeper than kMaxJsonDepth in `root`, or none;
/// walks without recursing.
std::optional<std::string> TooDeep(const nlohmann::json& root) {
  if (!root.is_structured()) return std::nullopt;
  struct Level {
    const nlohmann::json* value;
    nlohmann::json::const_iterator next;
  };
  // The explicit stack keeps deep input from exhausting the call stack. Its size is the depth of
  // the container being walked, with the root counting as 1.
  std::vector<Level> path{{&root, root.begin()}};
  while (!path.empty()) {
    Level& top = path.back();
    if (top.next == top.value->end()) {
      path.pop_back();
      continue;
    }
    auto child = top.next++;
    if (!child->is_structured()) continue;
    // The child would become level path.size() + 1. With a limit of 2, [[[]]] is refused at its
    // innermost array, with the pointer /0/0.
    if (path.size() >= kMaxJsonDepth) {
      std::string pointer;
      for (const Level& l : path) {
        // next has already moved past the child that was taken, so one step back gives the key or
        // index that was followed.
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
  // This overload returns the largest uintmax_t on failure, so a file whose size cannot be read is
  // refused here too.
  if (fs::file_size(path, ec) > kMaxContentFileBytes)
    throw ContentError(displayName + ": larger than any content file may be (16 MB)");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(displayName + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  try {
    return ParseJsonText(text, /*ignoreComments=*/true);
  } catch (const JsonTextError& e) {
    if (e.kind == JsonTextError::Kind::Syntax)
      throw ContentError(displayName + ": line " + std::to_string(e.line) + ", column " + std::to_string(e.column) +
                         ": invalid JSON (" + e.what() + ")");
    throw ContentError(displayName + ": " + e.path + ": " + e.what());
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
  // Directory iteration has no specified order; sorting makes the load order repeatable, and with
  // it which of two duplicates is reported.
  std::sort(files.begin(), files.end());
  for (auto& p : files) {
    std::string display = displayRoot + "/" + fs::relative(p, folder).generic_string();
    TemplateDesc desc;
    // The subfolder is not part of the name: a/Plank.json and b/Plank.json both become Plank, and
    // Add refuses the second.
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
