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

namespace detail {
template <class L>
struct LibraryCache {
  std::map<std::string, std::unique_ptr<L>> byFolder;  // by canonical folder
  // The folder as spelled by a caller, remembered so a repeated lookup (every sprite
  // of every instantiated template) does not ask the file system again.
  std::map<std::string, const L*, std::less<>> bySpelling;
  std::vector<std::unique_ptr<L>> replaced;
  static LibraryCache& Get() {
    static LibraryCache cache;
    return cache;
  }
  static std::string Key(const std::string& contentRoot) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::path(contentRoot.empty() ? "." : contentRoot), ec).string();
  }
};
}  // namespace detail

/// The library of type L for `contentRoot`, built by `load` on first use. A load that
/// throws is not kept, so a fixed file is read again on the next use.
template <class L>
const L& CachedLibrary(const std::string& contentRoot, const std::function<std::unique_ptr<L>(const std::string&)>& load) {
  auto& cache = detail::LibraryCache<L>::Get();
  if (auto known = cache.bySpelling.find(contentRoot); known != cache.bySpelling.end()) return *known->second;
  const std::string key = detail::LibraryCache<L>::Key(contentRoot);
  auto it = cache.byFolder.find(key);
  if (it == cache.byFolder.end()) it = cache.byFolder.emplace(key, load(contentRoot)).first;
  cache.bySpelling.emplace(contentRoot, it->second.get());
  return *it->second;
}

/// Puts `fresh` in place of the library of type L for `contentRoot` (a live reload of
/// edited definitions): every later lookup, by any spelling of the folder, finds it.
/// The library it replaces stays alive to the end of the program, because what was
/// built from it (a sprite reference of an object that survives scene loads) may still
/// point into it.
template <class L>
void ReplaceCachedLibrary(const std::string& contentRoot, std::unique_ptr<L> fresh) {
  auto& cache = detail::LibraryCache<L>::Get();
  std::unique_ptr<L>& slot = cache.byFolder[detail::LibraryCache<L>::Key(contentRoot)];
  const L* old = slot.get();
  if (slot) cache.replaced.push_back(std::move(slot));
  slot = std::move(fresh);
  for (auto& [spelling, library] : cache.bySpelling)
    if (library == old) library = slot.get();
  cache.bySpelling[contentRoot] = slot.get();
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
