#pragma once
// Sounds for voice-control tests, made at 16 kHz: a hummed voice, a clap, room noise
// and silence, which can be joined and written as a 16-bit PCM WAV file.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav_feed.h"

namespace vornik::testing {

constexpr int kVoiceRate = 16000;

inline std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kVoiceRate), 0.0f); }

/// A hummed vowel: a 150 Hz tone with a few harmonics; `amplitude` 0.05 is about
/// -29 dB, a voice at arm's length.
inline std::vector<float> Hum(double seconds, float amplitude = 0.05f) {
  std::vector<float> out(static_cast<size_t>(seconds * kVoiceRate));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kVoiceRate;
    const double w = 2 * M_PI * 150 * t;
    out[i] = amplitude * static_cast<float>(0.8 * std::sin(w) + 0.4 * std::sin(2 * w) + 0.2 * std::sin(3 * w));
  }
  return out;
}

/// Deterministic white noise in -1…1.
inline float Noise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

/// A clap: a burst of noise dying away over about 30 ms, then a short tail.
inline std::vector<float> Clap(float peak = 0.9f) {
  std::vector<float> out(static_cast<size_t>(0.12 * kVoiceRate));
  uint32_t state = 7;
  for (size_t i = 0; i < out.size(); ++i) out[i] = peak * Noise(state) * std::exp(-static_cast<float>(i) / (0.012f * kVoiceRate));
  return out;
}

/// Room noise: steady hiss at about -53 dB.
inline std::vector<float> RoomNoise(double seconds, float amplitude = 0.004f) {
  std::vector<float> out(static_cast<size_t>(seconds * kVoiceRate));
  uint32_t state = 99;
  for (auto& s : out) s = amplitude * Noise(state);
  return out;
}

inline std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline WavSound AsSound(std::vector<float> samples) { return WavSound{kVoiceRate, std::move(samples)}; }

/// Writes 16-bit PCM with `channels` identical channels at `rate` (resampled).
inline void WriteWav(const std::string& path, const std::vector<float>& mono, int rate = kVoiceRate, int channels = 1) {
  const std::vector<float> samples = Resample(mono, kVoiceRate, rate);
  auto le = [](std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream f(path, std::ios::binary);
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2 * channels);
  f.write("RIFF", 4);
  le(f, 36 + data, 4);
  f.write("WAVEfmt ", 8);
  le(f, 16, 4);
  le(f, 1, 2);
  le(f, channels, 2);
  le(f, rate, 4);
  le(f, rate * 2 * channels, 4);
  le(f, 2 * channels, 2);
  le(f, 16, 2);
  f.write("data", 4);
  le(f, data, 4);
  for (float s : samples) {
    const int16_t v = static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767));
    for (int c = 0; c < channels; ++c) le(f, static_cast<uint16_t>(v), 2);
  }
}

}  // namespace vornik::testing
