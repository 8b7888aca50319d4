#pragma once
// The named handlers of the game's screens: the home panel, the level select, the
// in-level buttons, the pause menu, the result panels and the intro's skip button.
// Which button calls which handler is scene wiring. The handlers keep no state: they
// show and hide panels, load scenes by build index, carry the chosen season and level
// to the level through the GameManager, and forward to the level's LevelManager.
#include <string>

#include "core/build_layout.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class LevelManager;
class LevelButton;
class Toggle;

class UIButtons : public Component {
 public:
  /// Build index of the menu scene, where the return-to-menu confirmation leads.
  static constexpr int kMenuScene = vornik::kMenuScene;
  /// Build index of the scene that follows the intro when it is skipped.
  static constexpr int kSceneAfterIntro = vornik::kSceneAfterIntro;

  /// The store links: settings of the product, set in the scene.
  std::string devPageURL;
  std::string feedbackURL;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> homePanel;
  Ref<GameObject> levelSelectPanel;
  Ref<GameObject> pauseMenuPanel;
  Ref<GameObject> returnMenuPopup;
  /// The level's controller; set in level scenes, whose buttons alone reach it.
  Ref<LevelManager> levelManager;

  /// Time scale back to 1: a scene entered from a paused or fast-forwarded level
  /// runs at normal speed.
  void Start() override;

  void OpenDevURL();
  void OpenFeedbackURL();
  void Generic_CloseDialog(GameObject& dialogToClose);
  void SettingsPanel_Open();
  void SettingsPanel_MuteToggle(Toggle& tg);
  void SettingsPanel_EffectsToggle(Toggle& tg);
  void Home_TutorialPlay();
  /// Selects season 1 (the only season a menu selects) and shows the level select.
  void Home_Season1Play();
  void LevelSelect_Back();
  /// A locked button does nothing; otherwise selects its level and loads its scene.
  void LevelSelect_LoadLevel(LevelButton& lb);
  void Gameplay_Pause();
  void Gameplay_Wind();
  void PauseMenu_Resume();
  void PauseMenu_ReloadLevel();
  void PauseMenu_LevelSelect();
  void PauseMenu_ReturnMenuPop_OK();
  void PauseMenu_ReturnMenuPop_NO();
  void WinLose_SkipPlayOn();
  /// The play-on offer taken: its rewarded card is shown.
  void WinLose_AcceptPlayOn();
  /// Loads the next level of the selected season and selects it. The win panel offers
  /// the button only when there is a next level, which the win has unlocked.
  void WinLose_LoadNextLevel();
  void Skip_Cutscene1();
};

}  // namespace vornik
