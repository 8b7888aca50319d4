/*
 * Turns the JSON clip descriptions into a checked library and resolves the clip names in component
 * fields to its entries. Load reads each clip through its field codec, adds what the clip's own
 * fields do not give, checks it, and throws only after every clip has been read. For hands out the
 * cached library, and the codec of AudioClipRef looks names up there. The refs are plain pointers
 * into the library's map, so they are valid only while that library lives.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/render/content_cache.h"
#include "engine/scene/component_registry.h"

VORNIK_STRUCT(vornik::MusicTrack, VORNIK_FIELD(instrument), VORNIK_FIELD(volume), VORNIK_FIELD(notes));
// name, definedIn and definition are absent because Load sets them itself.
VORNIK_STRUCT(vornik::AudioClipDef, VORNIK_FIELD(file), VORNIK_FIELD(synth), VORNIK_FIELD(length), VORNIK_FIELD(volume),
              VORNIK_FIELD(frequency), VORNIK_FIELD(seed), VORNIK_FIELD(tempo), VORNIK_FIELD(stepsPerBeat),
              VORNIK_FIELD(loops), VORNIK_FIELD(tracks), VORNIK_FIELD(maxVoices));

namespace vornik {

namespace fs = std::filesystem;

namespace {

/// Checks a music clip's tracks and works out its length (the longest track).
void CheckMusic(AudioClipDef& clip, LoadContext& c, const std::string& p) {
  if (clip.tempo <= 0) c.Error(p + "/tempo", "must be positive");
  if (clip.stepsPerBeat <= 0) c.Error(p + "/stepsPerBeat", "must be positive");
  // Without tracks there is nothing to measure, so length keeps the value it had.
  if (clip.tracks.empty()) return c.Error(p + "/tracks", "music needs at least one track");
  size_t steps = 0;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    std::istringstream in(clip.tracks[i].notes);
    std::string token;
    size_t n = 0;
    while (in >> token) {
      ++n;
      // Holds and silences count as steps too, so they lengthen a track just as notes do.
      bool ok = token == "-" || token == ".";
      if (clip.tracks[i].instrument == Instrument::Drums) ok = ok || token == "k" || token == "s" || token == "h";
      else ok = ok || NoteFrequency(token) > 0;
      if (!ok) c.Error(p + "/tracks/" + std::to_string(i) + "/notes", "step " + std::to_string(n) + " \"" + token +
                                                                         "\" is not a note, \"-\" or \".\"");
    }
    if (n == 0) c.Error(p + "/tracks/" + std::to_string(i) + "/notes", "a track needs steps");
    steps = std::max(steps, n);
  }
  // Eight steps at tempo 112 with 2 steps per beat give 8 * 60 / 224, about 2.14 seconds. The
  // condition keeps values already reported above from causing a division by zero.
  if (clip.tempo > 0 && clip.stepsPerBeat > 0)
    clip.length = static_cast<float>(steps) * 60.0f / (clip.tempo * static_cast<float>(clip.stepsPerBeat));
}

}  // namespace

std::unique_ptr<AudioLibrary> AudioLibrary::Load(const std::string& contentRoot) {
  auto lib = std::make_unique<AudioLibrary>();
  TemplateLibrary noTemplates;
  LoadContext c(noTemplates, "content/audio", contentRoot);
  ReadNamedSections(c, contentRoot, "audio", "clips",
                    [&](const std::string& name, const Json& value, const std::string& file, const std::string& p) {
                      AudioClipDef clip;
                      clip.name = name;
                      clip.definedIn = file;
                      clip.definition = value.dump();
                      FieldCodec<AudioClipDef>::Read(value, clip, c, p);
                      if (!clip.file.empty() && !fs::is_regular_file(fs::path(contentRoot) / clip.file))
                        c.Error(p + "/file", "no sound file \"" + clip.file + "\" in the content folder");
                      // Must run before the length check, because it replaces any authored length
                      // with the one worked out from the tracks. A Music clip that names a file
                      // skips this and keeps its own length.
                      if (clip.file.empty() && clip.synth == SynthKind::Music) CheckMusic(clip, c, p);
                      if (clip.length <= 0) c.Error(p + "/length", "a clip needs a positive length in seconds");
                      if (clip.maxVoices < 1) c.Error(p + "/maxVoices", "at least one voice is needed");
                      // A clip that failed a check is stored as well; the throw after the loop
                      // then discards the whole library.
                      lib->clips_[clip.name] = std::move(clip);
                    });
  c.ThrowIfErrors();
  return lib;
}

const AudioLibrary& AudioLibrary::For(const std::string& contentRoot) {
  return CachedLibrary<AudioLibrary>(contentRoot, [](const std::string& root) { return Load(root); });
}

const AudioClipDef* AudioLibrary::Find(const std::string& name) const {
  auto it = clips_.find(name);
  // Map entries do not move, so this address can be kept; AudioSystem tells clips apart by it.
  return it == clips_.end() ? nullptr : &it->second;
}

const std::string& AudioClipRef::name() const {
  // Static, so that the reference returned for an empty ref does not dangle.
  static const std::string none;
  return def ? def->name : none;
}

void FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, LoadContext& c, const std::string& p) {
  // Cleared first, so that null, a wrong kind or an unknown name leaves an empty ref and not the
  // previous clip.
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) return detail::ExpectKind(false, "an audio clip name", j, c, p);
  try {
    out.def = AudioLibrary::For(c.contentRoot()).Find(j.get<std::string>());
  } catch (const ContentError& e) {
    // Problems in the library itself are recorded as errors of this load instead of escaping as an
    // exception.
    c.AddError(e.what());
    return;
  }
  if (!out.def) c.Error(p, "unknown audio clip \"" + j.get<std::string>() + "\"");
}

}  // namespace vornik
