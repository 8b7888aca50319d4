#include "world/score_pop_up.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vornik {
namespace {
// A fireball swells to about 2.6 units across and rises about a unit while it burns.
constexpr float kFireballReach = 2.5f;  // sideways from its centre
constexpr float kFireballTop = 3.0f;    // above its centre, where a pop-up is clear of it
constexpr float kFireballBottom = 2.0f; // below its centre
}  // namespace

Vec3 ScorePopUpPosition(const World& world, Vec3 piece) {
  Vec3 at{piece.x, 1.25f * piece.y, 0};
  for (const GameObject* fireball : world.FindGameObjectsWithTag(kFireballTag)) {
    const Vec3 f = fireball->transform().position();
    if (std::fabs(at.x - f.x) < kFireballReach && at.y > f.y - kFireballBottom && at.y < f.y + kFireballTop)
      at.y = f.y + kFireballTop;
  }
  return at;
}

}  // namespace vornik
