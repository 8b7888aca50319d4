#pragma once
// Baking a content folder: every generated sprite painted into a PNG picture and every
// synthesised clip rendered into a WAV file, below one baked folder, each under the key
// of its definition (BakedSpriteFile, BakedSoundFile). What is there already under its
// key is kept, never made twice; a file of the baked folder's sprites/ or sounds/ that
// no definition names any more is removed. Files are written atomically.
#include <filesystem>
#include <string>

namespace vornik {

struct BakeReport {
  int made = 0;     // files painted or synthesised now
  int kept = 0;     // files already baked under their key
  int removed = 0;  // files no definition names any more
  /// One line per problem (the content's errors, a file that cannot be written),
  /// each naming its file; empty when all went well.
  std::string problems;
};

/// Bakes the sprites and clips of `contentRoot` into `bakedDir` (made when missing).
/// The content's errors stop the bake before anything is written or removed.
BakeReport BakeContent(const std::string& contentRoot, const std::filesystem::path& bakedDir);

}  // namespace vornik
