#pragma once
// The one seedable random generator of the game. Same seed, same sequence, on every
// platform: the mapping to ranges is our own, not the standard library's
// implementation-defined distributions.
#include <cstdint>
#include <random>

#include "engine/core/vector.h"

namespace vornik {

class Random {
 public:
  /// The seed of a run that names none.
  static constexpr uint32_t kDefaultSeed = 5489u;

  explicit Random(uint32_t seed = kDefaultSeed) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  /// Integer in [min, max) — the upper end is excluded; returns min when max <= min.
  int Range(int min, int max);
  /// Float in [min, max] — both ends included.
  float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  float Value();
  /// A point inside the sphere of radius 1 (uniform by volume).
  Vec3 InsideUnitSphere();

 private:
  std::mt19937 engine_;
};

}  // namespace vornik
