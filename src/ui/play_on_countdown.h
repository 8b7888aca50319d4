#pragma once
// The play-on panel's countdown: the whole seconds its offer still waits, rounded up,
// in its label every frame while the panel is open. The level controller is the one
// tagged "LevelManager" unless the scene names one.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class LevelManager;
class Text;

class PlayOnCountdown : public Component {
 public:
  Ref<LevelManager> levelManager;
  Ref<Text> countdownText;

  void OnEnable() override;
  void Update() override { Show(); }

 private:
  void Show();
};

}  // namespace vornik
