#pragma once
// A synthesised clip baked into a sound file: mono 32-bit float WAV at the synthesiser's
// rate, the very samples Synthesize gives (clamped to [-1, 1], as they are played),
// named by the key of its definition and of the synthesiser.
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/io/files.h"

namespace vornik {

/// "sounds/<key>.wav", relative to the baked folder. Only synthesised clips (no sound
/// file) are baked.
std::string BakedSoundFile(const AudioClipDef& clip);

/// The samples as a WAV file's bytes (mono, IEEE float, `sampleRate` Hz).
Bytes EncodeMonoWav(const std::vector<float>& samples, int sampleRate);

/// The samples of a file EncodeMonoWav wrote. Anything else (another format, rate or
/// channel count, a cut-off file) is an error saying what is wrong.
Result<std::vector<float>> DecodeMonoWav(std::span<const std::uint8_t> bytes, int sampleRate);

/// The clip's samples as they are played and baked: synthesised, clamped to [-1, 1].
std::vector<float> BakeableSamples(const AudioClipDef& clip, int sampleRate);

}  // namespace vornik
