#pragma once
// What the breakable pieces and the boxes share in play: while one moves it holds the
// turn open, the "Top Burner" slows it the first time it passes, a side bound takes it
// out of the level, and its destruction is traced and scored.
#include <string>
#include <functional>

#include "engine/core/sequence.h"

namespace vornik {

class Collider2D;
class LevelReport;
class Rigidbody2D;
class Trace;

/// Faster than `tolerance` along either axis; a piece without a body never moves.
bool IsMoving(const Rigidbody2D* body, float tolerance);

/// Every quarter second for as long as it runs: a piece that is `moving()` while the
/// turn settles keeps it busy; one that is not but is `burning()` keeps it busy anyway.
Sequence HoldTurnWhileActive(LevelReport& level, std::function<bool()> moving,
                             std::function<bool()> burning = {});

/// A trigger a piece entered. At its first pass through the "Top Burner" the body keeps
/// `slowdown` of its velocity (`hitTopOnce` remembers the pass). Returns whether the
/// trigger is a side bound ("Left Bound", "Right Bound"), which the piece leaves the
/// level through.
bool EnterEdge(const Collider2D& other, Rigidbody2D* body, bool& hitTopOnce, float slowdown);

/// The end of a destruction: the "destroyed" event with the piece's name, one field
/// saying what it was and the points it earns, which the level adds while it scores.
void ScoreDestruction(LevelReport& level, Trace& trace, const std::string& piece, const char* whatKey,
                      const std::string& what, int points);

}  // namespace vornik
