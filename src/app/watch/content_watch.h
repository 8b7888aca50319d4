#pragma once
// Which files of a content folder a scene is made from, and which of them changed since
// the last look: the scene file itself, and every file below templates/, sprites/ and
// animations/ (a file added or removed counts as a change of its folder).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace vornik {

struct ContentChanges {
  bool scene = false, templates = false, sprites = false, animations = false;
  bool any() const { return scene || templates || sprites || animations; }
};

class ContentWatch {
 public:
  /// Watches `sceneFile` (relative to the content root) and the shared definitions.
  /// Takes the first look now.
  ContentWatch(std::string contentRoot, std::string sceneFile);
  /// What was written, added or removed since the last call (or the construction);
  /// this look becomes the reference for the next.
  ContentChanges Changed();
  const std::string& sceneFile() const { return sceneFile_; }

 private:
  enum Part { kScene, kTemplates, kSprites, kAnimations };
  struct Stamp {
    Part part;
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Look() const;

  std::string root_;
  std::string sceneFile_;
  std::map<std::string, Stamp> last_;
};

}  // namespace vornik
