#pragma once
// Presentation libraries (sprites, animations, sounds) are read once per content folder
// and shared read-only by every scene, template and front-end that uses that folder.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornik {

class LoadContext;

/// The library of type L for `contentRoot`, built by `load` on first use. A load that
/// throws is not kept, so a fixed file is read again on the next use.
template <class L>
const L& CachedLibrary(const std::string& contentRoot, const std::function<std::unique_ptr<L>(const std::string&)>& load) {
  static std::map<std::string, std::unique_ptr<L>> cache;
  // The folder as spelled by the caller, remembered so a repeated lookup (every sprite
  // of every instantiated template) does not ask the file system again.
  static std::map<std::string, const L*, std::less<>> bySpelling;
  if (auto known = bySpelling.find(contentRoot); known != bySpelling.end()) return *known->second;
  std::error_code ec;
  std::string key = std::filesystem::weakly_canonical(std::filesystem::path(contentRoot.empty() ? "." : contentRoot), ec).string();
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, load(contentRoot)).first;
  bySpelling.emplace(contentRoot, it->second.get());
  return *it->second;
}

/// "content/sprites/ui.json" style names for messages about files below `contentRoot`.
std::string ContentDisplayName(const std::string& contentRoot, const std::filesystem::path& file);

/// The .json files below `contentRoot`/`folder`, in a stable (sorted) order.
std::vector<std::filesystem::path> ContentJsonFiles(const std::string& contentRoot, const std::string& folder);

/// Reads every file of ContentJsonFiles(contentRoot, folder) as
/// {"<section>": {"name": {…}, …}} ("//" keys are comments) and hands each entry to
/// `entry` with its file's display name and JSON path, inside that file's error scope.
/// A name defined twice is an error naming the file that defined it first.
void ReadNamedSections(
    LoadContext& c, const std::string& contentRoot, const std::string& folder, const std::string& section,
    const std::function<void(const std::string& name, const nlohmann::json& value, const std::string& file,
                             const std::string& jsonPath)>& entry);

}  // namespace vornik
