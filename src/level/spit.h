#pragma once
// The projectile: drops a bounded number of trail marks while it flies, and ends the
// turn when it leaves the level sideways before the shot has hit anything.
#include "engine/core/component.h"
#include "engine/scene/template_library.h"

namespace vornik {

class LevelManager;

class Spit : public Component {
 public:
  TemplateRef trailTemplate;
  int maxTrailCount = 0;
  float trailInterval = 0.1f;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  /// Still on its way: inside the level (it has not passed a side bound) and moving
  /// faster than kRestSpeed. A projectile without a body is never under way.
  bool IsUnderWay() const;

  /// Speed in units per second below which the projectile lies or only rolls on: the
  /// turn no longer waits for it. Far below any speed in flight.
  static constexpr float kRestSpeed = 1.0f;

 private:
  Sequence SpawnTrail();

  LevelManager* levelManager = nullptr;
  int trailCount = 0;
  bool leftLevel_ = false;
  WaitForSeconds trailIntervalSecs;
};

}  // namespace vornik
