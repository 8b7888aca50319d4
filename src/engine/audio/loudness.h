#pragma once
// Loudness of captured sound in decibels relative to full scale (a full-scale sine is
// about -3 dB); silence reads as kSilenceDb, never as minus infinity.
#include <cmath>
#include <cstddef>

namespace vornik {

constexpr float kSilenceDb = -100;

inline float RmsDecibels(const float* samples, size_t count) {
  if (count == 0) return kSilenceDb;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  const double rms = std::sqrt(sum / static_cast<double>(count));
  if (!(rms > 1e-5)) return kSilenceDb;
  return static_cast<float>(20.0 * std::log10(rms));
}

/// One step of exponential smoothing with time constant `tau` over `dt` seconds.
inline float SmoothTowards(float current, float target, float dt, float tau) {
  if (tau <= 0) return target;
  return current + (target - current) * static_cast<float>(1.0 - std::exp(-dt / tau));
}

}  // namespace vornik
