#pragma once
// Frame times of a run, for `--stats`: "frames=N avg_ms=… p99_ms=…".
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

}  // namespace vornik
