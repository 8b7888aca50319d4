// The save file: encoding and decoding a catalogue of 3 seasons and 60 levels in
// memory, and the atomic write with its flush to disk. Aim: under 10 µs each way in
// memory (the reference runtime's serializer takes about 0.2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/progress/progress_file.h"
#include "engine/io/files.h"

namespace {

using namespace vornik;

GameData Catalogue() {
  GameData data;
  data.coins = 1234.5f;
  for (int s = 0; s < 3; ++s) {
    Season season;
    season.seasonName = "Season " + std::to_string(s);
    for (int l = 0; l < 20; ++l)
      season.levels.push_back({s * 20 + l + 1, l > 3, 2000 + 100 * l, 1500 + 37 * l, l % 4});
    data.seasons.push_back(season);
  }
  return data;
}

void BM_Encode(benchmark::State& state) {
  GameData data = Catalogue();
  for (auto _ : state) {
    auto bytes = WriteGameData(data);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
  auto bytes = WriteGameData(Catalogue());
  state.counters["bytes"] = static_cast<double>(bytes->size());
  for (auto _ : state) {
    auto data = ReadGameData(*bytes);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

void BM_AtomicWrite(benchmark::State& state) {
  auto bytes = WriteGameData(Catalogue());
  auto dir = std::filesystem::temp_directory_path() / "vornik-bench-save";
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    Status written = WriteFileAtomic(dir / "progress.dat", *bytes);
    if (!written) state.SkipWithError(written.ErrorMessage().c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
