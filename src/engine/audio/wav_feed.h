#pragma once
// A WAV file as the microphone: read whole (PCM 8/16/24/32-bit or 32-bit float, any
// channel count and common rate, at most ten minutes long), mixed down to mono and
// resampled to the feed's rate,
// then handed out frame by frame in game time, so that a play by voice is scripted and
// repeatable. After its end the file gives silence.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/microphone.h"

namespace vornik {

/// A file that is not a WAV file this reader understands; the message names the file
/// and the place.
class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WavSound {
  int sampleRate = 0;
  std::vector<float> mono;  // -1…1
};

/// The longest sound a WAV file may hold: ten minutes, far beyond any play, so that
/// the decoded sound stays small (at the feed's rate 38 MB).
inline constexpr double kMaxWavSeconds = 600;

/// Reads `path` (at most 64 MB, at most kMaxWavSeconds long) or throws WavError. With
/// toRate, the sound comes resampled to that rate (decoded in one pass, so that only
/// the sound at toRate is held); else at the file's own rate.
WavSound ReadWav(const std::string& path, int toRate = 0);
/// Decodes a WAV file held in memory as ReadWav does; `name` is used in messages.
WavSound DecodeWav(const std::vector<unsigned char>& bytes, const std::string& name, int toRate = 0);
/// Linear-interpolation resampling to `rate`.
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate);

class WavMicrophoneFeed : public MicrophoneFeed {
 public:
  static constexpr int kRate = 16000;
  explicit WavMicrophoneFeed(WavSound sound);

  bool Open() override { return true; }
  void Close() override {}
  void Read(double gameSeconds, std::vector<float>& out) override;
  int sampleRate() const override { return kRate; }

 private:
  std::vector<float> samples_;
  double clock_ = 0;      // game seconds fed so far
  size_t position_ = 0;   // samples handed out so far
};

}  // namespace vornik
