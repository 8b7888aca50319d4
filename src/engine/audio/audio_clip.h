#pragma once
// Sound clips as the content describes them, in content/audio/*.json: either a sound
// file (played by the front-end) or a short synthesis made at start-up:
//
//   {"clips": {
//     "wood_knock": {"synth": "Knock", "length": 0.25, "frequency": 210, "volume": 0.8},
//     "glass_break": {"synth": "Shatter", "length": 0.7, "seed": 3},
//     "title_music": {"synth": "Music", "tempo": 112, "stepsPerBeat": 2, "tracks": [
//        {"instrument": "Lead", "volume": 0.35, "notes": "C5 - E5 G5 . A5 G5 E5"},
//        {"instrument": "Drums", "notes": "k . h . s . h ."}]},
//     "click": {"file": "audio/click.wav", "length": 0.1}}}
//
// Music tracks are steps separated by spaces: a note (C4, F#5, Bb3) starts, "-" holds
// the previous note, "." is silence; drum tracks use k (kick), s (snare), h (hat).
// Shorter tracks repeat to the length of the longest, so the loop closes seamlessly:
// notes ringing past the end sound on at its start. A sting ("loops": false) is played
// once instead, and what rings past its end fades out with it.
//
// At most `maxVoices` voices of one clip sound at once: a new one beyond that ends the
// oldest, so that a tower coming down at once does not pile up into distortion.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/enum_names.h"
#include "engine/scene/field_codec.h"

namespace vornik {

/// Knock, Crack, Thud, Shatter: hits and breaks of wood, stone and glass; Explosion;
/// Squeak: enemies; Pop: a round blip; Spit: a wet spit; Click: a button's tick;
/// Chime: a bright bell with a soft attack (stars); Music: tracks of notes.
VORNIK_ENUM(SynthKind, Knock, Crack, Thud, Shatter, Explosion, Squeak, Pop, Spit, Click, Chime, Music)
/// Bell: struck, inharmonic partials (stings); Horn: a soft brass tone with a slow
/// swell and vibrato.
VORNIK_ENUM(Instrument, Lead, Pluck, Bass, Pad, Drums, Bell, Horn)

struct MusicTrack {
  Instrument instrument = Instrument::Lead;
  float volume = 0.4f;
  std::string notes;
};

struct AudioClipDef {
  std::string name;
  std::string definedIn;  // for messages
  std::string file;       // content-relative sound file; empty: synthesised
  /// The description as the content gives it: what its baked sound is keyed by.
  std::string definition;
  SynthKind synth = SynthKind::Knock;
  /// Seconds. For music, worked out from the tracks.
  float length = 0.3f;
  float volume = 0.8f;
  /// The main pitch in Hz (knocks, thuds, squeaks).
  float frequency = 220;
  int seed = 1;
  float tempo = 110;     // beats per minute
  int stepsPerBeat = 2;  // music steps per beat
  /// Music made to loop (tails wrap to the start); false for a sting played once.
  bool loops = true;
  std::vector<MusicTrack> tracks;
  /// Voices of this clip that may sound at once.
  int maxVoices = 4;
};

class AudioLibrary {
 public:
  /// The clips of content/audio/*.json below `contentRoot`, read once; throws
  /// ContentError listing every problem.
  static const AudioLibrary& For(const std::string& contentRoot);
  static std::unique_ptr<AudioLibrary> Load(const std::string& contentRoot);

  const AudioClipDef* Find(const std::string& name) const;
  const std::map<std::string, AudioClipDef>& all() const { return clips_; }

 private:
  std::map<std::string, AudioClipDef> clips_;
};

/// A clip by name, as component fields hold it (a name, or null for none).
struct AudioClipRef {
  const AudioClipDef* def = nullptr;
  explicit operator bool() const { return def != nullptr; }
  const std::string& name() const;
  float length() const { return def ? def->length : 0; }
};

template <>
struct FieldCodec<AudioClipRef> {
  static void Read(const Json& j, AudioClipRef& out, LoadContext& c, const std::string& p);
};

}  // namespace vornik
