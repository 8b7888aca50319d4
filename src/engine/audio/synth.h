#pragma once
// Makes the samples of a synthesised clip: mono, 32-bit float in [-1, 1]. The same
// definition always gives the same samples (the noise is seeded by the clip).
#include <vector>

#include "engine/audio/audio_clip.h"

namespace vornik {

constexpr int kSynthSampleRate = 44100;

std::vector<float> Synthesize(const AudioClipDef& clip, int sampleRate = kSynthSampleRate);

/// The frequency of a note name ("A4" is 440 Hz, "C#5", "Bb3"); 0 if it is not a note.
float NoteFrequency(const std::string& note);

}  // namespace vornik
