// One whole turn of the busiest level, played headless through the whole game (the
// shot, the impacts, the settling), against the time the game spends inside Box2D's
// b2World::Step over the same turn, in the same run. Aim: the whole game costs at most
// 1.15 times its own physics stepping. Prints: turn_ms=… step_ms=… ratio=… realtime_x=…
//
// The stepping is Box2D's own measure of each of the game's steps (b2World::GetProfile),
// so it counts the world as the game has it at every step: with the pieces the turn
// breaks taken out and the fragments it makes put in. (A copy of the world stepped on
// its own keeps every piece, so it only agrees with the game until the first break.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <box2d/box2d.h>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world2d.h"
#include "level/level_manager.h"
#include "world/structure.h"
#include "busiest_level.h"

namespace {

using namespace vornik;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// One frame of the turn; its own function so that a profiler can take the turn apart
/// (valgrind --tool=callgrind --toggle-collect='*TurnFrame*').
[[gnu::noinline]] void TurnFrame(Engine& engine) { engine.RunFrame(kFrame); }

struct TurnRun {
  double turnMs = 0;       // wall time of the game from the tap to the end of the turn
  double stepMs = 0;       // of that, inside b2World::Step
  double gameSeconds = 0;  // game time of the same span
  int steps = 0;           // physics steps of the span
  int pieces = 0;
};

TurnRun PlayTurn(const std::string& content, std::pair<int, int> level) {
  TurnRun run;
  Engine engine;
  engine.logToStderr = false;
  engine.application.dataDirectoryOverride = "/tmp/vornik-bench-data";
  LaunchPoint start;
  start.level = level;
  LaunchGame(engine, content, start);
  LevelManager* lm = FindWithTag("LevelManager")->GetComponent<LevelManager>();
  for (int i = 0; i < 600 && lm->gameState() != GameState::Charged; ++i) engine.RunFrame(kFrame);
  for (auto& o : engine.world.objects()) run.pieces += o->GetComponent<Structure>() != nullptr;
  const b2World& physics = engine.GetSubsystem<PhysicsWorld2D>()->b2();
  const double step = engine.time.fixedDeltaTime();
  // The step's profile holds the last step only: a frame that ran more than one step
  // (none does while the step is longer than a frame) is counted at its last step's time.
  auto frame = [&](auto&& run_frame) {
    const double before = engine.time.fixedTime();
    run_frame();
    const int n = static_cast<int>((engine.time.fixedTime() - before) / step + 0.5);
    if (n > 0) run.stepMs += n * static_cast<double>(physics.GetProfile().step);
    run.steps += n;
  };
  engine.input.PointerDown(0, {960, 540});
  const double startGame = engine.time.time();
  Clock::time_point t0 = Clock::now();
  frame([&] { engine.RunFrame(kFrame); });
  engine.input.PointerUp(0);
  bool launched = false;
  for (int i = 0; i < 60 * 120; ++i) {
    frame([&] { TurnFrame(engine); });
    launched = launched || lm->existingSpit;
    GameState s = lm->gameState();
    if (launched && (s == GameState::Awaiting || s == GameState::EndScreen)) break;
  }
  run.turnMs = Ms(Clock::now() - t0);
  run.gameSeconds = engine.time.time() - startGame;
  return run;
}

}  // namespace

int main() {
  const std::string content = VORNIK_SOURCE_CONTENT;
  auto level = bench::BusiestLevel(content, "/tmp/vornik-bench-data");
  TurnRun best;
  best.turnMs = 1e18;
  for (int repeat = 0; repeat < 5; ++repeat) {
    TurnRun run = PlayTurn(content, level);
    if (run.turnMs < best.turnMs) best = run;
  }
  std::printf("level=%d:%d pieces=%d game_s=%.2f steps=%d\n", level.first, level.second, best.pieces, best.gameSeconds,
              best.steps);
  std::printf("turn_ms=%.2f step_ms=%.2f ratio=%.3f realtime_x=%.0f\n", best.turnMs, best.stepMs,
              best.turnMs / best.stepMs, best.gameSeconds * 1000 / best.turnMs);
  return 0;
}
