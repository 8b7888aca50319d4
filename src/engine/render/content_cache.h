#pragma once
// Presentation libraries (sprites, animations, sounds) are read once per content folder
// and shared read-only by every scene, template and front-end that uses that folder.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vornik {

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

}  // namespace vornik
