#pragma once
// Generic button handlers configured per button: a panel switch described by an
// OpenCloseCfg on the button, a reload, and a level load that leaves the selected
// level as it was.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class LevelButton;

/// What one button of UIButtonHandler.OpenPanel hides and shows.
class OpenCloseCfg : public Component {
 public:
  std::vector<Ref<GameObject>> thingsToOpen;
  std::vector<Ref<GameObject>> thingsToClose;
};

class UIButtonHandler : public Component {
 public:
  /// Hides cfg's thingsToClose, then shows its thingsToOpen, each in array order: an
  /// object in both lists ends shown.
  void OpenPanel(OpenCloseCfg& cfg);
  /// Loads the active scene again.
  void ReloadLevel();
  /// Loads lb's level unless it is locked; selectedLevel stays as it was.
  void LoadLevel(LevelButton& lb);
};

}  // namespace vornik
