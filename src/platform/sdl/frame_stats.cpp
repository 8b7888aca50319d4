/*
 * Reduces a run's frame times to an average and a percentile, and formats these and the start's
 * figures as single lines of text.
 */
#include "platform/sdl/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vornik {

double FrameStats::Average() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (double s : samples_) sum += s;
  return sum / static_cast<double>(samples_.size());
}

double FrameStats::Percentile(double p) const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // With 200 samples the 99th percentile has rank 198, which is index 197. The clamp gives the
  // smallest sample for p = 0 and the largest for p above 100. Sorting works on a copy, so
  // samples_ keeps its order.
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string FrameStats::Line() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "frames=%zu avg_ms=%.2f p99_ms=%.2f", samples_.size(), Average(), Percentile(99));
  return buf;
}

std::string StartFigures::Line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "start: cpu_s=%.3f sprites_baked=%d sprites_painted=%d sounds_baked=%d sounds_synthesised=%d",
                cpuSeconds, spritesBaked, spritesPainted, soundsBaked, soundsSynthesised);
  return buf;
}

double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace vornik
