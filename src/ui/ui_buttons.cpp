#include "ui/ui_buttons.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/loaded_objects.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/toggle.h"
#include "level/level_manager.h"
#include "ui/level_button.h"

namespace vornik {

namespace {
constexpr int kMenuSeason = 1;  // the season the home panel's season button plays

// The menu's season button selects season 1: the catalogue must have it.
std::string SeasonButtonProblem(const UIButtons& buttons, const LoadedObjects& loaded) {
  const GameDataManager* data = loaded.Find<GameDataManager>();
  if (!buttons.homePanel || !data || data->liveData.seasons.size() > static_cast<size_t>(kMenuSeason)) return {};
  return "the home panel's season button plays season " + std::to_string(kMenuSeason) +
         ", and the catalogue of the GameDataManager has no such season";
}
}  // namespace

VORNIK_COMPONENT(UIButtons, VORNIK_CHECK(SeasonButtonProblem), VORNIK_FIELD(devPageURL), VORNIK_FIELD(feedbackURL), VORNIK_FIELD(settingsPanel),
                 VORNIK_FIELD(homePanel), VORNIK_FIELD(levelSelectPanel), VORNIK_FIELD(pauseMenuPanel),
                 VORNIK_FIELD(returnMenuPopup), VORNIK_FIELD(levelManager),
                 VORNIK_NEEDS(GameManager));

VORNIK_HANDLERS(UIButtons, VORNIK_HANDLER(OpenDevURL), VORNIK_HANDLER(OpenFeedbackURL),
                VORNIK_HANDLER_ARG(Generic_CloseDialog, GameObject), VORNIK_HANDLER(SettingsPanel_Open),
                VORNIK_HANDLER_ARG(SettingsPanel_MuteToggle, Toggle),
                VORNIK_HANDLER_ARG(SettingsPanel_EffectsToggle, Toggle), VORNIK_HANDLER(Home_TutorialPlay),
                VORNIK_HANDLER(Home_Season1Play), VORNIK_HANDLER(LevelSelect_Back),
                VORNIK_HANDLER_ARG(LevelSelect_LoadLevel, LevelButton), VORNIK_HANDLER(Gameplay_Pause),
                VORNIK_HANDLER(Gameplay_Wind), VORNIK_HANDLER(PauseMenu_Resume), VORNIK_HANDLER(PauseMenu_ReloadLevel),
                VORNIK_HANDLER(PauseMenu_LevelSelect), VORNIK_HANDLER(PauseMenu_ReturnMenuPop_OK),
                VORNIK_HANDLER(PauseMenu_ReturnMenuPop_NO), VORNIK_HANDLER(WinLose_SkipPlayOn),
                VORNIK_HANDLER(WinLose_AcceptPlayOn),                VORNIK_HANDLER(WinLose_LoadNextLevel), VORNIK_HANDLER(Skip_Cutscene1));

void UIButtons::Start() { time().SetTimeScale(1); }

void UIButtons::OpenDevURL() { engine().application.OpenURL(devPageURL); }

void UIButtons::OpenFeedbackURL() { engine().application.OpenURL(feedbackURL); }

void UIButtons::Generic_CloseDialog(GameObject& dialogToClose) { dialogToClose.SetActive(false); }

void UIButtons::SettingsPanel_Open() { settingsPanel->SetActive(true); }

void UIButtons::SettingsPanel_MuteToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  data.muteSound = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

void UIButtons::SettingsPanel_EffectsToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  data.disableEffects = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

void UIButtons::Home_TutorialPlay() { Log("@UI Buttons Tutorial Play"); }

void UIButtons::Home_Season1Play() {
  GameManager::Instance()->selectedSeason = kMenuSeason;
  homePanel->SetActive(false);
  levelSelectPanel->SetActive(true);
}

void UIButtons::LevelSelect_Back() {
  levelSelectPanel->SetActive(false);
  homePanel->SetActive(true);
}

void UIButtons::LevelSelect_LoadLevel(LevelButton& lb) {
  if (lb.isLocked) return;
  GameManager::Instance()->selectedLevel = lb.levelId;
  engine().scenes.LoadScene(lb.buildIndex);
}

void UIButtons::Gameplay_Pause() { levelManager->PauseGame(); }

void UIButtons::Gameplay_Wind() { levelManager->WindForward(); }

void UIButtons::PauseMenu_Resume() {
  pauseMenuPanel->SetActive(false);
  levelManager->ResumeGame();
}

void UIButtons::PauseMenu_ReloadLevel() { engine().scenes.LoadScene(engine().scenes.activeBuildIndex()); }

void UIButtons::PauseMenu_LevelSelect() { returnMenuPopup->SetActive(true); }

void UIButtons::PauseMenu_ReturnMenuPop_OK() { engine().scenes.LoadScene(kMenuScene); }

void UIButtons::PauseMenu_ReturnMenuPop_NO() { returnMenuPopup->SetActive(false); }

void UIButtons::WinLose_SkipPlayOn() { levelManager->SkipPlayOn(); }

void UIButtons::WinLose_AcceptPlayOn() { levelManager->AcceptPlayOn(); }

void UIButtons::WinLose_LoadNextLevel() {
  GameManager& gm = *GameManager::Instance();
  const int next = gm.selectedLevel + 1;
  const Season& season = gm.GameDataManager->liveData.seasons.at(static_cast<size_t>(gm.selectedSeason));
  if (static_cast<size_t>(next) >= season.levels.size()) {
    // The season's last level has no next one: back to the menu.
    engine().scenes.LoadScene(kMenuScene);
    return;
  }
  engine().scenes.LoadScene(season.levels[static_cast<size_t>(next)].buildIndex);
  gm.selectedLevel = next;
}

void UIButtons::Skip_Cutscene1() { engine().scenes.LoadScene(kSceneAfterIntro); }

}  // namespace vornik
