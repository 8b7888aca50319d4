#pragma once
// The heads-up display's count of the shots left (LevelManager::ShotsLeft), beside a
// marker's picture and a caption from the language files: so that a player can count
// shots rather than markers. The figure follows the level every frame.
#include "engine/core/component.h"

namespace vornik {

class LevelManager;
class Text;

class ShotsLeftText : public Component {
 public:
  /// The level controller, found by its tag at creation.
  Ref<LevelManager> levelManager;
  /// The label that shows the figure.
  Ref<Text> figure;

  void Awake() override;
  void Start() override { Show(); }
  void LateUpdate() override { Show(); }

 private:
  void Show();
  int shown_ = -1;
};

}  // namespace vornik
