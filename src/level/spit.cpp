/*
 * Runs a timed sequence that leaves trail marks behind the projectile and watches for the side
 * bounds: crossing one marks the shot as gone and, unless the world is already settling, ends the
 * turn through the level manager.
 */
#include "level/spit.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"

namespace vornik {

VORNIK_COMPONENT(Spit, VORNIK_FIELD(trailTemplate).Required(), VORNIK_FIELD(maxTrailCount).Range(0, 10000), VORNIK_FIELD(trailInterval).Positive(60),
                 VORNIK_NEEDS_TAGGED("LevelManager", LevelManager));

void Spit::Awake() {
  levelManager = FindWithTag("LevelManager")->GetComponent<LevelManager>();
  trailIntervalSecs = WaitForSeconds(trailInterval);
}

void Spit::Start() { StartSequence(SpawnTrail()); }

Sequence Spit::SpawnTrail() {
  while (trailCount < maxTrailCount) {
    // The wait comes before the mark, so none is dropped at the launch point: with an interval of
    // 0.1 the first appears about 0.1 s after the start.
    co_await trailIntervalSecs;
    levelManager->trails.emplace_back(Instantiate(trailTemplate, transform().position(), 0));
    ++trailCount;
  }
}

bool Spit::IsUnderWay() const {
  const auto* body = gameObject().GetComponent<Rigidbody2D>();
  return !leftLevel_ && body && body->velocity().Magnitude() > kRestSpeed;
}

void Spit::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag != "Left Bound" && tag != "Right Bound") return;
  leftLevel_ = true;  // whatever it does out there, the turn no longer waits for it
  // In StuffHappening the settle countdown already ends the turn, so the flag alone is enough
  // there.
  if (levelManager->gameState() != GameState::StuffHappening) {
    engine().trace.Emit("turn", {{"reason", "bound"}});
    levelManager->ReturnToPlayer();
  }
}

}  // namespace vornik
