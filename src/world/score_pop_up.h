#pragma once
// Where a broken piece's score pop-up appears: 1.25 times the piece's height, as every
// piece places it, unless a fireball burns close by; then just above the fireball, so
// that the points are read over the blast and never sit on it.
#include "engine/core/vector.h"

namespace vornik {

class World;

/// The tag of an explosion's fireball effect (the Explosion template).
inline constexpr const char* kFireballTag = "Fireball";

Vec3 ScorePopUpPosition(const World& world, Vec3 piece);

}  // namespace vornik
