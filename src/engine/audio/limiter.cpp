/*
 * Scales interleaved samples in place by a running gain that carries over between calls, so a
 * sound split over several buffers is treated as one.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace vornik {

Limiter::Limiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling), recover_(1 - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

void Limiter::Process(float* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    const float allowed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // With a ceiling of 0.95, a peak of 1.9 halves the gain within that same frame; the way back
    // covers a small share of the remaining distance per frame.
    gain_ = allowed < gain_ ? allowed : gain_ + (allowed - gain_) * recover_;
    for (int c = 0; c < channels; ++c) frame[c] *= gain_;
  }
}

}  // namespace vornik
