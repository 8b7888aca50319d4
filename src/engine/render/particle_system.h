#pragma once
// A particle effect carried by a template (break debris, explosion, fireworks, score
// pop-up text). Particles live in world space from the moment they are emitted, so an
// effect spawned where a piece broke stays there while its particles fly. Simulated in
// game time after the frame's updates (frozen while the game is paused), headless too.
// Particles draw their own random numbers: effects never change the game's random
// sequence, so turning effects off (RenderRegistry's particle gate) cannot change play.
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_library.h"

namespace vornik {

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;      // world units at birth
  float rotation = 0;     // degrees
  float spin = 0;         // degrees per second
  Color color{1, 1, 1, 1};

  /// 0 at birth, 1 at the end of its life.
  float Progress() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
 public:
  // Emission.
  bool playOnAwake = true;
  bool looping = false;
  /// Seconds of one emission cycle.
  float duration = 1;
  /// Particles emitted at the start of every cycle.
  int burst = 20;
  /// Particles per second during a cycle, on top of the burst.
  float rate = 0;
  int maxParticles = 400;
  /// Particles start within this distance of the object's position.
  float radius = 0;
  /// And anywhere in this box around it (width, height in the object's own units, so
  /// it follows the object's scale): a vent's width, a column of air. (0, 0): a point.
  Vec2 area{0, 0};
  /// Seed of the effect's own random numbers (mixed with its position and cycle).
  int seed = 0;
  /// Seconds of game time a playOnAwake effect waits before it plays (a firework's
  /// shell bursting after its rocket has climbed).
  float startDelay = 0;

  // Each particle, drawn from [min, max] ranges.
  Vec2 lifetime{0.6f, 1.0f};
  Vec2 speed{2, 5};
  /// Mean direction in degrees (90: up) and the full angle of the cone around it.
  float direction = 90;
  float spread = 360;
  /// Downward acceleration in world units per second squared.
  float gravity = 9.81f;
  /// Fraction of the velocity lost per second.
  float drag = 0;
  Vec2 size{0.08f, 0.2f};
  /// Size multiplier reached at the end of a particle's life.
  float endSize = 1;
  Vec2 spin{-360, 360};
  /// The turn at birth in degrees (a ripple of hot air stays level).
  Vec2 startRotation{0, 360};
  /// Each particle takes one of these colours (white when empty).
  std::vector<Color> colors;
  /// Fraction of the life over which the particle fades in, and over which it fades out.
  float fadeIn = 0;
  float fadeOut = 0.4f;

  // Look.
  /// Drawn for each particle; none draws a soft round dot.
  SpriteRef sprite;
  /// Drawn instead of a sprite when set ("+5000"); size is then the text height.
  std::string text;
  Color textOutline{0, 0, 0, 0.8f};
  std::string layer = "Default";
  int sortingOrder = 20;

  void Play();
  /// Stops emitting; the particles in flight live on.
  void Stop();
  /// Removes every particle.
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  /// Emitting or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// A particle's alpha factor (fade in and out) and size now.
  float AlphaOf(const Particle& q) const;
  float SizeOf(const Particle& q) const { return q.size * (1 + (endSize - 1) * q.Progress()); }

  /// Advances by `dt` seconds (LateUpdate calls it with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  float RandomIn(Vec2 range);
  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool playing_ = false;
  bool startPending_ = false;
  float delayLeft_ = 0;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  int cycles_ = 0;
};

}  // namespace vornik
