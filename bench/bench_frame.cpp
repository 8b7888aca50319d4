// One engine frame with 1,000 objects, each with an Update hook and a sequence waiting
// in game time. Aim: under 50 µs per frame on one core.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

using namespace vornik;

class Ticker : public Component {
 public:
  float phase = 0;
  WaitForSeconds pause{0.25f};
  void Update() override { phase += time().deltaTime(); }
  Sequence Pulse() {
    while (true) {
      co_await pause;
      phase = 0;
    }
  }
};

void BM_FrameWith1000Objects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    auto* t = engine.world.CreateObject("o" + std::to_string(i))->AddComponent<Ticker>();
    t->StartSequence(t->Pulse());
  }
  engine.RunFrame(1.0 / 60);  // Start for everyone
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
