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

 private:
  Sequence SpawnTrail();

  LevelManager* levelManager = nullptr;
  int trailCount = 0;
  WaitForSeconds trailIntervalSecs;
};

}  // namespace vornik
