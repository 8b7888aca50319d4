#pragma once
// What the pieces and boxes of a level report to the level that runs it, and the little
// they ask of it. The level implements it; pieces find it on the object tagged
// "LevelManager" and know nothing else of the level.
namespace vornik {

class CamController;
class Structure;

class LevelReport {
 public:
  virtual ~LevelReport() = default;

  /// The shot is in the air and has struck nothing yet.
  virtual bool ShotInAir() const = 0;
  /// The shot has struck and the world is settling: the busy part of the turn.
  virtual bool TurnSettling() const = 0;
  /// Destructions still earn points (they stop once the end screen is up).
  virtual bool Scoring() const = 0;

  /// The shot's first hit: the world starts settling and the fast-forward is offered.
  virtual void FirstHit() = 0;
  /// Something of the shot's doing is still under way: the settle countdown starts
  /// over, and a shot still in the air counts as having struck.
  virtual void KeepTurnBusy() = 0;
  virtual void AddScore(int points) = 0;
  /// An enemy has broken and no longer stands between the player and the win.
  virtual void EnemyGone(const Structure& enemy) = 0;

  /// The level's camera (a blast shakes it).
  virtual CamController* LevelCamera() const = 0;
};

}  // namespace vornik
