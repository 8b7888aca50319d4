// Particle effects: bursts, lifetimes, looping, game time, and independence from the
// game's random numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/particle_system.h"
#include "engine/render/presentation_fixture.h"
#include "engine/render/render_registry.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

constexpr const char* kEffect = R"([{"name": "Fx", "transform": {"position": [3, 4]}, "components": [
  {"type": "ParticleSystem", "burst": 12, "lifetime": [0.5, 0.5], "speed": [1, 2], "gravity": 0,
   "duration": 0.5, "colors": ["#ff0000", "#00ff00"]}]}])";

TEST(ParticleSystemTest, BurstsLiveTheirLifetimeInGameTime) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(kEffect), "");
  auto* ps = f.Get<ParticleSystem>("Fx");
  f.Frames(1);
  ASSERT_EQ(ps->particleCount(), 12);
  for (const Particle& q : ps->particles()) {
    EXPECT_LE(Vec2::Distance(q.position, {3, 4}), 2.0f / 60 + 1e-4f) << "particles start at the effect";
    EXPECT_TRUE(q.color == (Color{1, 0, 0, 1}) || q.color == (Color{0, 1, 0, 1}));
  }
  f.engine.time.SetTimeScale(0);
  f.Frames(60);
  EXPECT_EQ(ps->particleCount(), 12) << "paused: nothing ages";
  f.engine.time.SetTimeScale(1);
  f.Frames(31);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

// A delayed effect bursts after its delay of game time (a pause holds it), where its
// object is then; a closed particle gate stops every effect but text pop-ups.
TEST(ParticleSystemTest, ADelayedEffectWaitsItsGameTimeAndTheGateStopsAllButText) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([{"name": "Fx", "components": [{"type": "ParticleSystem", "burst": 5, "startDelay": 0.5,
                              "lifetime": [2, 2], "gravity": 0, "speed": [0, 0]}]},
                            {"name": "Score", "components": [{"type": "ParticleSystem", "burst": 1, "text": "+500",
                              "startDelay": 0.5, "lifetime": [2, 2]}]}])"), "");
  auto* ps = f.Get<ParticleSystem>("Fx");
  f.Frames(20);
  f.engine.time.SetTimeScale(0);
  f.Frames(30);
  EXPECT_EQ(ps->particleCount(), 0);
  f.engine.time.SetTimeScale(1);
  f.Find("Fx")->transform().SetPosition({2, 1, 0});
  f.Frames(11);
  ASSERT_EQ(ps->particleCount(), 5);
  EXPECT_EQ(ps->particles()[0].position, (Vec2{2, 1}));

  bool allowed = false;
  Object gateOwner;
  RenderRegistry::Of(f.engine).SetParticleGate(gateOwner, [&] { return allowed; });
  ps->Play();
  f.Get<ParticleSystem>("Score")->Play();
  EXPECT_EQ(ps->particleCount(), 5) << "no new particles";
  EXPECT_EQ(f.Get<ParticleSystem>("Score")->particleCount(), 2) << "text pop-ups are information";
  allowed = true;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST(ParticleSystemTest, LoopingEmitsEveryCycleAndStopLetsParticlesFinish) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(kEffect), "");
  auto* ps = f.Get<ParticleSystem>("Fx");
  ps->looping = true;
  ps->lifetime = {2, 2};
  f.Frames(1);
  f.Frames(30);  // one cycle of 0.5 s later
  EXPECT_EQ(ps->particleCount(), 24);
  ps->Stop();
  f.Frames(60);
  EXPECT_EQ(ps->particleCount(), 24) << "stopping keeps what flies";
  f.Frames(70);
  EXPECT_EQ(ps->particleCount(), 0);
}

// An emitter box spans the object's scaled width and height around it (a vent under a
// column of hot air sized by scaling), and a fixed turn at birth holds for every particle.
TEST(ParticleSystemTest, ABoxEmitterFollowsTheObjectsScaleAndTheTurnAtBirthHolds) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([{"name": "Vent", "transform": {"position": [2, 1], "scale": [0.5, 2]}, "components": [
    {"type": "ParticleSystem", "burst": 400, "lifetime": [1, 1], "speed": [0, 0], "gravity": 0, "area": [4, 1],
     "startRotation": [10, 10], "spin": [0, 0]}]}])"), "");
  auto* ps = f.Get<ParticleSystem>("Vent");
  f.Frames(1);
  ASSERT_EQ(ps->particleCount(), 400);
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Particle& q : ps->particles()) {
    lo = {std::min(lo.x, q.position.x), std::min(lo.y, q.position.y)};
    hi = {std::max(hi.x, q.position.x), std::max(hi.y, q.position.y)};
    EXPECT_EQ(q.rotation, 10);
  }
  // 4 × 0.5 wide and 1 × 2 tall around (2, 1), filled out to its edges.
  EXPECT_GE(lo.x, 1 - 1e-4f);
  EXPECT_LE(hi.x, 3 + 1e-4f);
  EXPECT_GE(lo.y, 0 - 1e-4f);
  EXPECT_LE(hi.y, 2 + 1e-4f);
  EXPECT_LT(lo.x, 1.1f);
  EXPECT_GT(hi.x, 2.9f);
  EXPECT_LT(lo.y, 0.1f);
  EXPECT_GT(hi.y, 1.9f);
}

TEST(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
  auto drawsAfter = [](const char* scene) {
    PresentationFixture f;
    EXPECT_EQ(f.LoadScene(scene), "");
    f.engine.random.Seed(7);
    f.Frames(5);
    return f.engine.random.Range(0, 1000000);
  };
  EXPECT_EQ(drawsAfter(kEffect), drawsAfter("[]"));
}

}  // namespace
}  // namespace vornik
