// Frame time of the busiest level at 1280×720, 8 s of play with a shot fired as soon as
// the creature is ready: the level's own update plus the drawing of every camera,
// sprite, particle and widget. Aim: p99 ≤ 16.7 ms. Reported as counters avg_ms, p99_ms
// and max_ms.
//   BM_RenderBusiestLevel   SDL's software renderer into an offscreen image (no display).
//   BM_WindowBusiestLevel   a real window on the display (run it under Xvfb for software
//                           rendering: xvfb-run -a -s "-screen 0 1280x720x24" bench_render),
//                           presenting every frame without vsync, the present included;
//                           skipped when there is no display.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "level/level_manager.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/view_fit.h"
#include "world/structure.h"
#include "busiest_level.h"

namespace {

using namespace vornik;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

/// Plays the busiest level for 8 s per iteration, drawing into `renderer`; `present`
/// ends each frame (the window's present, or nothing offscreen).
void PlayBusiestLevel(benchmark::State& state, SDL_Renderer* renderer, const std::function<void()>& present,
                      const std::string& label) {
  const std::string content = VORNIK_SOURCE_CONTENT;
  const auto level = bench::BusiestLevel(content, "/tmp/vornik-bench-render");
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  FrameStats stats;
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine;
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = "/tmp/vornik-bench-render";
    LaunchPoint start;
    start.level = level;
    LaunchGame(engine, content, start);
    FramePresenter presenter(renderer, engine);
    presenter.Prepare();
    LevelManager* lm = FindWithTag("LevelManager")->GetComponent<LevelManager>();
    const SDL_Rect view = Letterbox(w, h);
    bool fired = false;
    state.ResumeTiming();
    for (int frame = 0; frame < 8 * 60; ++frame) {
      if (!fired && lm->gameState() == GameState::Charged) {
        engine.input.PointerDown(0, {960, 540});
        fired = true;
      } else if (fired && frame % 240 == 0) {
        engine.input.PointerUp(0);
      }
      Clock::time_point t0 = Clock::now();
      engine.RunFrame(kFrame);
      presenter.Draw(view);
      present();
      stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  state.counters["avg_ms"] = stats.Average();
  state.counters["p99_ms"] = stats.Percentile(99);
  state.counters["max_ms"] = stats.Percentile(100);
  state.counters["frames"] = static_cast<double>(stats.count());
  state.SetLabel("level " + std::to_string(level.first) + ":" + std::to_string(level.second) + ", " + label);
}

void BM_RenderBusiestLevel(benchmark::State& state) {
  SDL_Init(0);
  TTF_Init();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  PlayBusiestLevel(state, renderer, [] {}, "software renderer offscreen");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  TTF_Quit();
  SDL_Quit();
}
BENCHMARK(BM_RenderBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WindowBusiestLevel(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  SDL_Init(SDL_INIT_VIDEO);
  TTF_Init();
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    for (auto _ : state) {
    }
  } else {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    PlayBusiestLevel(state, renderer, [renderer] { SDL_RenderPresent(renderer); },
                     std::string(info.name) + " renderer in a window");
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
}
BENCHMARK(BM_WindowBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(2);


}  // namespace

BENCHMARK_MAIN();
