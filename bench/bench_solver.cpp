// The level solver on the busiest level (the one with the most pieces):
//   SolverPlaysOneCore  one-tap plays on one core, each played from the start of the
//                       turn to its end (plays_per_s is the figure);
//   OneTapScanJobs8     the wall time of the one-tap scan, every tap frame of one sweep,
//                       over 8 forked workers. Aim: at most 1 s.
// Both run the solver's own scan, fork included, from a launched level.
#include <benchmark/benchmark.h>

#include "busiest_level.h"
#include "tools/solver/level_search.h"

namespace {

using namespace vornik;

LevelId Busiest() {
  static const auto level = bench::BusiestLevel(VORNIK_SOURCE_CONTENT, "/tmp/vornik-bench-data");
  return {level.first, level.second};
}

void Scan(benchmark::State& state, int jobs) {
  SearchOptions o;
  o.contentDir = VORNIK_SOURCE_CONTENT;
  o.jobs = jobs;
  const LevelId id = Busiest();
  int frames = 0, wins = 0;
  for (auto _ : state) wins = ScanSingleTaps(id, o, &frames);
  state.counters["plays_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["sweep_frames"] = frames;
  state.counters["wins"] = wins;
  state.SetLabel("level=" + std::to_string(id.season) + ":" + std::to_string(id.level));
}

void SolverPlaysOneCore(benchmark::State& state) { Scan(state, 1); }
void OneTapScanJobs8(benchmark::State& state) { Scan(state, 8); }

BENCHMARK(SolverPlaysOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(OneTapScanJobs8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
