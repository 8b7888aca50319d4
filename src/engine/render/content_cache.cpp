/*
 * Finds the JSON files of a content folder and feeds their named entries to a callback.
 * ReadNamedSections takes the files in the sorted order of ContentJsonFiles and labels messages
 * with ContentDisplayName. Problems are collected in the LoadContext and reading goes on, so one
 * run reports the faults of all files.
 */
#include "engine/render/content_cache.h"

#include <algorithm>
#include <map>

#include "engine/scene/load_context.h"
#include "engine/scene/template_library.h"

namespace vornik {

namespace fs = std::filesystem;

std::string ContentDisplayName(const std::string& contentRoot, const fs::path& file) {
  std::error_code ec;
  auto rel = fs::relative(file, contentRoot.empty() ? "." : contentRoot, ec);
  if (ec || rel.empty()) return file.generic_string();
  // The folder as the player named it with --content, so that the message leads there.
  std::string root = fs::path(contentRoot.empty() ? "." : contentRoot).lexically_normal().generic_string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root + "/" + rel.generic_string();
}

std::vector<fs::path> ContentJsonFiles(const std::string& contentRoot, const std::string& folder) {
  const fs::path dir = fs::path(contentRoot.empty() ? "." : contentRoot) / folder;
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting settles which file counts as the first to
  // define a name.
  std::sort(files.begin(), files.end());
  return files;
}

void ReadNamedSections(
    LoadContext& c, const std::string& contentRoot, const std::string& folder, const std::string& section,
    const std::function<void(const std::string& name, const nlohmann::json& value, const std::string& file,
                             const std::string& jsonPath)>& entry) {
  // Shared by all the files, so a duplicate is found across files; the first definition is kept
  // and later ones never reach the callback.
  std::map<std::string, std::string> definedIn;
  for (const fs::path& f : ContentJsonFiles(contentRoot, folder)) {
    const std::string display = ContentDisplayName(contentRoot, f);
    nlohmann::json j;
    try {
      j = ReadJsonFile(f.string(), display);
    } catch (const ContentError& e) {
      c.AddError(e.what());
      continue;
    }
    LoadContext::Scope scope(c, display, nullptr);
    if (!j.is_object() || !j.contains(section) || !j[section].is_object()) {
      c.Error("", "expected {\"" + section + "\": {\"name\": {…}, …}}");
      continue;
    }
    // An unknown key is reported, but the file's section is still read.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != section && it.key().rfind("//", 0) != 0) c.Error("/" + it.key(), "unknown key");
    for (auto it = j[section].begin(); it != j[section].end(); ++it) {
      const std::string path = "/" + section + "/" + it.key();
      auto [first, isNew] = definedIn.emplace(it.key(), display);
      if (!isNew) {
        // Dropping the last letter turns a section such as "sprites" into "sprite" for the
        // message.
        c.Error(path, section.substr(0, section.size() - 1) + " \"" + it.key() + "\" is also defined in " +
                          first->second);
        continue;
      }
      entry(it.key(), it.value(), display, path);
    }
  }
}

}  // namespace vornik
