// One whole turn of the busiest level, played headless through the whole game (the
// shot, the impacts, the settling), against raw Box2D stepping the same bodies for the
// same game time, in the same run. Aim: the game costs at most 1.15 times the raw
// stepping. Prints: turn_ms=… raw_ms=… ratio=… realtime_x=…
//
// The raw world is a copy of the game's Box2D world taken when the player taps (the
// level's pieces), joined by a copy of the projectile once the game has launched it;
// it is stepped with the same step length and iterations for the same game time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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

/// Adds a copy of `body` (pose, motion, mass and shapes) to `world`.
b2Body* CopyBody(b2World& world, const b2Body& body) {
  b2BodyDef def;
  def.type = body.GetType();
  def.position = body.GetPosition();
  def.angle = body.GetAngle();
  def.linearVelocity = body.GetLinearVelocity();
  def.angularVelocity = body.GetAngularVelocity();
  def.linearDamping = body.GetLinearDamping();
  def.angularDamping = body.GetAngularDamping();
  def.allowSleep = body.IsSleepingAllowed();
  def.awake = body.IsAwake();
  def.fixedRotation = body.IsFixedRotation();
  def.bullet = body.IsBullet();
  def.enabled = body.IsEnabled();
  def.gravityScale = body.GetGravityScale();
  b2Body* copy = world.CreateBody(&def);
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.density = f->GetDensity();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    copy->CreateFixture(&fd);
  }
  b2MassData mass;
  body.GetMassData(&mass);
  if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
  return copy;
}

/// One frame of the turn; its own function so that a profiler can take the turn apart
/// (valgrind --tool=callgrind --toggle-collect='*TurnFrame*').
[[gnu::noinline]] void TurnFrame(Engine& engine) { engine.RunFrame(kFrame); }

struct TurnRun {
  double turnMs = 0;       // wall time of the game from the tap to the end of the turn
  double gameSeconds = 0;  // game time of the same span
  int pieces = 0;
  std::unique_ptr<b2World> raw;  // copy of the pieces at the tap
  std::vector<std::pair<int, b2Body*>> lateBodies;  // bodies the game added, with the step they appeared at
  std::unique_ptr<b2World> lateSource;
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
  PhysicsWorld2D& physics = *engine.GetSubsystem<PhysicsWorld2D>();
  // The raw copy of the world as it stands at the tap.
  run.raw = std::make_unique<b2World>(physics.b2().GetGravity());
  std::map<const b2Body*, bool> known;
  for (b2Body* b = physics.b2().GetBodyList(); b; b = b->GetNext()) {
    CopyBody(*run.raw, *b);
    known[b] = true;
  }
  engine.input.PointerDown(0, {960, 540});
  const double startGame = engine.time.time();
  const double stepsAtStart = engine.time.fixedTime();
  Clock::time_point t0 = Clock::now();
  engine.RunFrame(kFrame);
  engine.input.PointerUp(0);
  bool projectileCopied = false;
  double seenAt = -1;  // fixed time at which the projectile was first in the world
  run.lateSource = std::make_unique<b2World>(b2Vec2(0, 0));
  for (int i = 0; i < 60 * 120; ++i) {
    TurnFrame(engine);
    if (seenAt < 0 && lm->existingSpit) seenAt = engine.time.fixedTime();
    // Copied once a physics step has applied the launch force, so the copy flies as
    // the game's projectile does. Not timed.
    if (!projectileCopied && seenAt >= 0 && engine.time.fixedTime() > seenAt) {
      Clock::time_point pause = Clock::now();
      for (b2Body* b = physics.b2().GetBodyList(); b; b = b->GetNext())
        if (!known.count(b)) {
          int step = static_cast<int>((engine.time.fixedTime() - stepsAtStart) / engine.time.fixedDeltaTime() + 0.5);
          run.lateBodies.emplace_back(step, CopyBody(*run.lateSource, *b));
        }
      projectileCopied = true;
      t0 += Clock::now() - pause;
    }
    GameState s = lm->gameState();
    if (projectileCopied && (s == GameState::Awaiting || s == GameState::EndScreen)) break;
  }
  run.turnMs = Ms(Clock::now() - t0);
  run.gameSeconds = engine.time.time() - startGame;
  return run;
}

double StepRaw(TurnRun& run, float step, int velocityIterations, int positionIterations) {
  const int steps = static_cast<int>(run.gameSeconds / step + 0.5);
  size_t next = 0;
  Clock::time_point t0 = Clock::now();
  for (int i = 0; i < steps; ++i) {
    while (next < run.lateBodies.size() && run.lateBodies[next].first <= i) CopyBody(*run.raw, *run.lateBodies[next++].second);
    run.raw->Step(step, velocityIterations, positionIterations);
  }
  return Ms(Clock::now() - t0);
}

}  // namespace

int main() {
  const std::string content = VORNIK_SOURCE_CONTENT;
  auto level = bench::BusiestLevel(content, "/tmp/vornik-bench-data");
  double bestTurn = 1e18, bestRaw = 1e18, gameSeconds = 0;
  int pieces = 0;
  for (int repeat = 0; repeat < 5; ++repeat) {
    TurnRun run = PlayTurn(content, level);
    bestTurn = std::min(bestTurn, run.turnMs);
    gameSeconds = run.gameSeconds;
    pieces = run.pieces;
    bestRaw = std::min(bestRaw, StepRaw(run, 0.02f, 8, 3));
  }
  std::printf("level=%d:%d pieces=%d game_s=%.2f\n", level.first, level.second, pieces, gameSeconds);
  std::printf("turn_ms=%.2f raw_ms=%.2f ratio=%.3f realtime_x=%.0f\n", bestTurn, bestRaw, bestTurn / bestRaw,
              gameSeconds * 1000 / bestTurn);
  return 0;
}
