/*
 * Spawns, moves and expires the particles of one effect. Awake marks a pending start; Start plays
 * at once or leaves the delay to Simulate, and Play seeds the generator and emits the first burst.
 * LateUpdate passes the frame time to Simulate, which emits by rate and by cycle, then ages all
 * particles. The random draws share one generator, so adding or reordering a draw changes how
 * existing effects look.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(ParticleSystem, VORNIK_FIELD(playOnAwake), VORNIK_FIELD(looping), VORNIK_FIELD(duration),
                 VORNIK_FIELD(burst), VORNIK_FIELD(rate), VORNIK_FIELD(maxParticles), VORNIK_FIELD(radius), VORNIK_FIELD(area),
                 VORNIK_FIELD(seed), VORNIK_FIELD(startDelay), VORNIK_FIELD(lifetime), VORNIK_FIELD(speed), VORNIK_FIELD(direction),
                 VORNIK_FIELD(spread), VORNIK_FIELD(gravity), VORNIK_FIELD(drag), VORNIK_FIELD(size),
                 VORNIK_FIELD(endSize), VORNIK_FIELD(spin), VORNIK_FIELD(startRotation), VORNIK_FIELD(colors), VORNIK_FIELD(fadeIn),
                 VORNIK_FIELD(fadeOut), VORNIK_FIELD(sprite), VORNIK_FIELD(text), VORNIK_FIELD(textOutline),
                 VORNIK_FIELD(layer), VORNIK_FIELD(sortingOrder));

namespace {
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

void ParticleSystem::Awake() {
  RenderRegistry::Of(engine()).Add(this);
  if (playOnAwake) startPending_ = true;
}

void ParticleSystem::Start() {
  delayLeft_ = startDelay;
  // If Play or Stop ran between Awake and Start, startPending_ is already false and the effect is
  // not started here.
  if (startPending_ && delayLeft_ <= 0) Play();
}

// Both ends of the range can come up, because u reaches exactly 0 and 1.
float ParticleSystem::RandomIn(Vec2 range) {
  float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
            static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
  return range.x + (range.y - range.x) * u;
}

void ParticleSystem::Play() {
  startPending_ = false;
  // Seeded by place and cycle: two effects at different places differ, a replay of the
  // same game looks the same.
  Vec3 p = transform().position();
  uint32_t s = static_cast<uint32_t>(seed) * 2654435761u ^ Bits(p.x) * 40503u ^ Bits(p.y) * 9176u ^
               static_cast<uint32_t>(cycles_) * 7919u;
  // Brings the seed into 1 to 2147483646, the states std::minstd_rand can have. cycles_ goes up
  // only afterwards, so the next Play at the same place gets another seed.
  rng_.seed(s % 2147483646u + 1);
  playing_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  ++cycles_;
  Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; startPending_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Effects that show text are emitted even when the registry disallows particles.
  if (text.empty() && !RenderRegistry::Of(engine()).ParticlesAllowed()) return;
  Vec3 origin = transform().position();
  const Vec3 lossy = transform().lossyScale();
  const float scale = std::fabs(lossy.x);
  const Vec2 box{area.x * scale, area.y * std::fabs(lossy.y)};
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle q;
    float a = (direction + RandomIn({-spread / 2, spread / 2})) * kDeg2Rad;
    // The square root spreads particles evenly over the disc; without it half of them would fall
    // within half the radius, a quarter of the area.
    float r = radius > 0 ? radius * std::sqrt(RandomIn({0, 1})) : 0;
    float ra = RandomIn({0, 2 * kPi});
    q.position = Vec2{origin.x + r * std::cos(ra), origin.y + r * std::sin(ra)};
    // Drawn only for a box, so that every other effect keeps its random sequence.
    if (box.x > 0) q.position.x += RandomIn({-box.x / 2, box.x / 2});
    if (box.y > 0) q.position.y += RandomIn({-box.y / 2, box.y / 2});
    float v = RandomIn(speed) * scale;
    q.velocity = Vec2{std::cos(a) * v, std::sin(a) * v};
    q.lifetime = std::max(0.01f, RandomIn(lifetime));
    q.size = RandomIn(size) * scale;
    q.rotation = RandomIn(startRotation);
    q.spin = RandomIn(spin);
    if (!colors.empty()) {
      int k = static_cast<int>(RandomIn({0, static_cast<float>(colors.size())}));
      // With 3 colours a draw of exactly 3 is possible, so the index is capped at 2.
      q.color = colors[static_cast<size_t>(std::min<int>(k, static_cast<int>(colors.size()) - 1))];
    }
    particles_.push_back(q);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Play clears startPending_, so the delay runs out once; emission then begins within this same
  // step.
  if (startPending_ && delayLeft_ > 0 && (delayLeft_ -= dt) <= 0) Play();
  if (playing_) {
    cycleTime_ += dt;
    if (rate > 0) {
      // Fractions carry over between frames: at rate 10 and dt 0.016 each step adds 0.16, and the
      // seventh reaches 1.12, emits one particle and keeps 0.12.
      rateCarry_ += rate * dt;
      int n = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (cycleTime_ >= duration) {
      if (looping) {
        // Subtracting keeps the overshoot, so cycles do not drift: with duration 2, a time of 2.01
        // goes on from 0.01. Unlike Play, this does not reseed.
        cycleTime_ -= duration;
        Emit(burst);
      } else {
        // Only emission ends here; living particles move on until their lifetime is over.
        playing_ = false;
      }
    }
  }
  // Held at zero because a long frame would otherwise reverse the motion: drag 5 with dt 0.3 gives
  // -0.5.
  float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1;
  for (auto& q : particles_) {
    q.age += dt;
    q.velocity.y -= gravity * dt;
    q.velocity *= keep;
    q.position += q.velocity * dt;
    q.rotation += q.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& q) { return q.age >= q.lifetime; });
}

float ParticleSystem::AlphaOf(const Particle& q) const {
  float t = q.Progress(), a = q.color.a;
  if (fadeIn > 0 && t < fadeIn) a *= t / fadeIn;
  // Where the two fades overlap, both factors apply. With fadeOut 0.5, progress 0.75 halves the
  // alpha.
  if (fadeOut > 0 && t > 1 - fadeOut) a *= (1 - t) / fadeOut;
  return Clamp01(a);
}

void ParticleSystem::LateUpdate() { Simulate(time().deltaTime()); }

}  // namespace vornik
