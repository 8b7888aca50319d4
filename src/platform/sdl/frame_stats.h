#pragma once
// Figures of a run, for `--stats`: what the start cost, "start: cpu_s=… …", and the
// frame times, "frames=N avg_ms=… p99_ms=…".
#include <string>
#include <vector>

namespace vornik {

class FrameStats {
 public:
  void Add(double milliseconds) { samples_.push_back(milliseconds); }
  size_t count() const { return samples_.size(); }
  double Average() const;
  /// The time 99 % of frames stay within (nearest rank).
  double Percentile(double p) const;
  std::string Line() const;

 private:
  std::vector<double> samples_;
};

/// The start of a run up to its first drawn frame: the processor time the program
/// has used so far (every thread), and where the sprites and sounds it needed came
/// from (baked files, or painted and synthesised at the start).
struct StartFigures {
  double cpuSeconds = 0;
  int spritesBaked = 0;
  int spritesPainted = 0;
  int soundsBaked = 0;
  int soundsSynthesised = 0;
  /// "start: cpu_s=0.123 sprites_baked=N sprites_painted=N sounds_baked=N sounds_synthesised=N"
  std::string Line() const;
};

/// The processor time the program has used since it started, in seconds.
double ProcessCpuSeconds();

}  // namespace vornik
