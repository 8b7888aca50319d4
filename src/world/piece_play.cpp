/*
 * Shared steps of a piece's life in a level: judging movement, holding the turn, reacting to edge
 * triggers and scoring.
 */
#include "world/piece_play.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/level_report.h"

namespace vornik {

bool IsMoving(const Rigidbody2D* body, float tolerance) {
  if (!body) return false;
  const Vec2 v = body->velocity();
  // Each axis is judged alone: at tolerance 0.5, a velocity of (0.4, 0.4) counts as still although
  // its speed is about 0.57.
  return std::fabs(v.x) > tolerance || std::fabs(v.y) > tolerance;
}

Sequence HoldTurnWhileActive(LevelReport& level, std::function<bool()> moving, std::function<bool()> burning) {
  const WaitForSeconds quarterSec{0.25f};
  while (true) {
    co_await quarterSec;
    // Movement counts only while the turn settles; burning is not tied to that and holds the turn
    // in any phase.
    if (level.TurnSettling() && moving()) level.KeepTurnBusy();
    else if (burning && burning()) level.KeepTurnBusy();
  }
}

bool EnterEdge(const Collider2D& other, Rigidbody2D* body, bool& hitTopOnce, float slowdown) {
  const std::string& tag = other.gameObject().tag;
  if (tag == "Top Burner" && !hitTopOnce) {
    if (body) body->SetVelocity(body->velocity() * slowdown);
    hitTopOnce = true;
    return false;
  }
  return tag == "Left Bound" || tag == "Right Bound";
}

void ScoreDestruction(LevelReport& level, Trace& trace, const std::string& piece, const char* whatKey,
                      const std::string& what, int points) {
  // Read once, so the traced score and the points added agree.
  const bool scores = level.Scoring();
  trace.Emit("destroyed", {{"piece", piece}, {whatKey, what}, {"score", scores ? points : 0}});
  if (scores) level.AddScore(points);
}

}  // namespace vornik
