#pragma once
// Keeps the mixed sound below full scale. Many sounds at once (a tower coming down
// beside an explosion) get quieter together for a moment instead of clipping: the gain
// drops at once to what the loudest sample allows and recovers smoothly afterwards.
#include <cstddef>

namespace vornik {

class Limiter {
 public:
  /// `ceiling` is the largest magnitude let through; `releaseSeconds` the time the gain
  /// takes to recover most of the way (63%) once the sound is quieter again.
  explicit Limiter(int sampleRate, float ceiling = 0.95f, float releaseSeconds = 0.12f);

  /// Processes `frames` interleaved frames of `channels` samples in place; every
  /// channel of a frame gets the same gain, so the stereo picture holds.
  void Process(float* samples, size_t frames, int channels);
  /// The gain applied to the last frame (1: untouched).
  float gain() const { return gain_; }

 private:
  float ceiling_;
  float recover_;  // share of the way back to full gain per frame
  float gain_ = 1;
};

}  // namespace vornik
