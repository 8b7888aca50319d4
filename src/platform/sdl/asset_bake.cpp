#include "platform/sdl/asset_bake.h"

#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/baked_sound.h"
#include "engine/audio/synth.h"
#include "engine/io/files.h"
#include "engine/render/baked_sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/load_context.h"
#include "platform/sdl/png_image.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {

/// Writes `bytes` as `file` unless it is there; counts the outcome in `report`.
template <class MakeBytes>
void BakeOne(const fs::path& file, MakeBytes make, BakeReport& report) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    ++report.kept;
    return;
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    report.problems += file.parent_path().string() + ": cannot make the folder: " + ec.message() + "\n";
    return;
  }
  Result<Bytes> bytes = make();
  Status written = bytes ? WriteFileAtomic(file, *bytes) : Status(std::move(bytes).TakeError());
  if (!written) {
    report.problems += file.string() + ": " + written.ErrorMessage() + "\n";
    return;
  }
  ++report.made;
}

/// Removes the files of `bakedDir`/`folder` that are not in `wanted`.
void Prune(const fs::path& bakedDir, const std::string& folder, const std::set<fs::path>& wanted, BakeReport& report) {
  std::error_code ec;
  const fs::path dir = bakedDir / folder;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && !wanted.count(e.path())) stale.push_back(e.path());
  for (const fs::path& f : stale) {
    if (fs::remove(f, ec)) ++report.removed;
    else if (ec) report.problems += f.string() + ": cannot remove: " + ec.message() + "\n";
  }
}

}  // namespace

BakeReport BakeContent(const std::string& contentRoot, const fs::path& bakedDir) {
  BakeReport report;
  std::unique_ptr<SpriteLibrary> sprites;
  std::unique_ptr<AudioLibrary> clips;
  try {
    sprites = SpriteLibrary::Load(contentRoot);
    clips = AudioLibrary::Load(contentRoot);
  } catch (const ContentError& e) {
    report.problems = std::string(e.what()) + "\n";
    return report;
  }
  std::set<fs::path> wanted;
  // Named references, not structured bindings: the page's compiler cannot capture those.
  for (const auto& entry : sprites->all()) {
    const auto& def = entry.second;
    if (!def.image.empty()) continue;
    const fs::path file = bakedDir / BakedSpriteFile(def);
    if (!wanted.insert(file).second) continue;  // the same picture as another sprite's
    BakeOne(file, [&def] { return EncodePng(RasterizeSprite(def)); }, report);
  }
  for (const auto& entry : clips->all()) {
    const auto& clip = entry.second;
    if (!clip.file.empty()) continue;
    const fs::path file = bakedDir / BakedSoundFile(clip);
    if (!wanted.insert(file).second) continue;
    BakeOne(file, [&clip] { return Result<Bytes>(EncodeMonoWav(BakeableSamples(clip, kSynthSampleRate), kSynthSampleRate)); },
            report);
  }
  // Only a bake that wrote everything clears out: a failed one keeps what might be
  // wanted again once the problem is fixed.
  if (report.problems.empty()) {
    Prune(bakedDir, "sprites", wanted, report);
    Prune(bakedDir, "sounds", wanted, report);
  }
  return report;
}

}  // namespace vornik
