/*
 * Detects changes by comparing two full snapshots that map each path to its write time, size and
 * part. Look() builds a snapshot from disk; Changed() compares it with last_, flags the parts that
 * differ and keeps it for the next call. File contents are never read.
 */
#include "app/watch/content_watch.h"

namespace vornik {

namespace fs = std::filesystem;

// Look() reads root_ and sceneFile_, so last_ must stay declared after them in the class.
ContentWatch::ContentWatch(std::string contentRoot, std::string sceneFile)
    : root_(std::move(contentRoot)), sceneFile_(std::move(sceneFile)), last_(Look()) {}

std::map<std::string, ContentWatch::Stamp> ContentWatch::Look() const {
  std::map<std::string, Stamp> seen;
  // A file that vanishes between the listing and the look is simply not seen: an
  // editor that saves by renaming leaves it out of one look at most.
  auto add = [&](const fs::path& p, Part part) {
    std::error_code e;
    auto written = fs::last_write_time(p, e);
    if (e) return;
    auto size = fs::file_size(p, e);
    if (!e) seen[p.string()] = {part, written, size};
  };
  add(fs::path(root_) / sceneFile_, kScene);
  const std::pair<const char*, Part> folders[] = {{"templates", kTemplates}, {"sprites", kSprites}, {"animations", kAnimations}};
  for (auto [folder, part] : folders) {
    std::error_code ec;
    const fs::path dir = fs::path(root_) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) add(it->path(), part);
  }
  return seen;
}

ContentChanges ContentWatch::Changed() {
  auto now = Look();
  ContentChanges changes;
  auto mark = [&](Part part) {
    switch (part) {
      case kScene: changes.scene = true; break;
      case kTemplates: changes.templates = true; break;
      case kSprites: changes.sprites = true; break;
      case kAnimations: changes.animations = true; break;
    }
  };
  for (auto& [file, stamp] : now)
    if (auto was = last_.find(file); was == last_.end() || !(was->second == stamp)) mark(stamp.part);
  // Only the old snapshot still knows a deleted file, so removals need this second pass. A renamed
  // sprite turns up in both passes and sets the same flag.
  for (auto& [file, stamp] : last_)
    if (!now.count(file)) mark(stamp.part);
  last_ = std::move(now);
  return changes;
}

}  // namespace vornik
