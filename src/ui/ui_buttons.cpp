/*
 * Turns button presses into panel switches, scene loads, stored preferences and calls on the
 * level's controller. On the way into a level, Home_Season1Play records the season, then
 * LevelSelect_LoadLevel records the level and loads its scene. WinLose_LoadNextLevel later reads
 * both values from the GameManager to work out what follows, so they have to match the level being
 * played.
 */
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
// Used directly as an index into the season catalogue, both by the check below and through
// selectedSeason.
constexpr int kMenuSeason = 1;  // the season the home panel's season button plays

// The menu's season button selects season 1: the catalogue must have it.
std::string SeasonButtonProblem(const UIButtons& buttons, const LoadedObjects& loaded) {
  const GameDataManager* data = loaded.Find<GameDataManager>();
  // Seasons count from 0, so index 1 needs at least two entries: a catalogue of one fails (1 > 1
  // is false), a catalogue of two passes. A scene without a home panel, or loaded objects without
  // a GameDataManager, gives nothing to check and reports no problem.
  if (!buttons.homePanel || !data || data->liveData.seasons.size() > static_cast<size_t>(kMenuSeason)) return {};
  return "the home panel's season button plays season " + std::to_string(kMenuSeason) +
         ", and the catalogue of the GameDataManager has no such season";
}
// One UIButtons serves the menu and the levels, each setting only the fields its own
// buttons use: a handler whose field this scene left unset does nothing, and says so.
template <class T>
bool IsSet(const Ref<T>& field, const char* handler, const char* name) {
  // Callers name the handler and the field as text because the reference itself carries neither
  // into the log.
  if (field) return true;
  Log(std::string("UIButtons.") + handler + ": " + name + " is not set in this scene; the button does nothing");
  return false;
}
}  // namespace

// None of the fields is Required(), since a menu and a level each set a different part of them.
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

void UIButtons::SettingsPanel_Open() {
  if (IsSet(settingsPanel, "SettingsPanel_Open", "settingsPanel")) settingsPanel->SetActive(true);
}

void UIButtons::SettingsPanel_MuteToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  // The same preference and encoding as the handler of this name in SettingsPanel; a change to one
  // has to be made in both.
  data.muteSound = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

void UIButtons::SettingsPanel_EffectsToggle(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  // The switch says "No effects", so on is stored as 1 without inversion.
  data.disableEffects = tg.isOn ? 1 : 0;
  data.SavePrefs();
}

// Only logs the press; no scene is loaded and no selection changes.
void UIButtons::Home_TutorialPlay() { Log("@UI Buttons Tutorial Play"); }

void UIButtons::Home_Season1Play() {
  // Both panels are checked before anything is touched, so a missing one leaves the season and the
  // visible panel as they were. The test stops at the first unset field, and only that one is
  // logged.
  if (!IsSet(homePanel, "Home_Season1Play", "homePanel") ||
      !IsSet(levelSelectPanel, "Home_Season1Play", "levelSelectPanel"))
    return;
  // Set before the level select is shown, so anything that runs when the panel becomes active
  // already sees the new season.
  GameManager::Instance()->selectedSeason = kMenuSeason;
  homePanel->SetActive(false);
  levelSelectPanel->SetActive(true);
}

void UIButtons::LevelSelect_Back() {
  // Hiding one panel without being able to show the other would leave the player with neither,
  // hence both checks first. The selected season is kept.
  if (!IsSet(homePanel, "LevelSelect_Back", "homePanel") ||
      !IsSet(levelSelectPanel, "LevelSelect_Back", "levelSelectPanel"))
    return;
  levelSelectPanel->SetActive(false);
  homePanel->SetActive(true);
}

void UIButtons::LevelSelect_LoadLevel(LevelButton& lb) {
  if (lb.isLocked) return;
  // WinLose_LoadNextLevel counts on from this value, so it must name the level whose scene is
  // loaded here. It is a level id within the season, while buildIndex is the scene's place in the
  // build; the two are not interchangeable.
  GameManager::Instance()->selectedLevel = lb.levelId;
  engine().scenes.LoadScene(lb.buildIndex);
}

void UIButtons::Gameplay_Pause() {
  if (IsSet(levelManager, "Gameplay_Pause", "levelManager")) levelManager->PauseGame();
}

void UIButtons::Gameplay_Wind() {
  if (IsSet(levelManager, "Gameplay_Wind", "levelManager")) levelManager->WindForward();
}

void UIButtons::PauseMenu_Resume() {
  // The panel must not close unless the level can also be resumed, otherwise the player would face
  // a paused game with no menu.
  if (!IsSet(pauseMenuPanel, "PauseMenu_Resume", "pauseMenuPanel") ||
      !IsSet(levelManager, "PauseMenu_Resume", "levelManager"))
    return;
  pauseMenuPanel->SetActive(false);
  levelManager->ResumeGame();
}

// Reloads whatever scene is active, so selectedSeason and selectedLevel stay valid without being
// touched.
void UIButtons::PauseMenu_ReloadLevel() { engine().scenes.LoadScene(engine().scenes.activeBuildIndex()); }

// Only asks the question. The scene changes in PauseMenu_ReturnMenuPop_OK, while
// PauseMenu_ReturnMenuPop_NO hides the popup and leaves the pause menu as it is.
void UIButtons::PauseMenu_LevelSelect() {
  if (IsSet(returnMenuPopup, "PauseMenu_LevelSelect", "returnMenuPopup")) returnMenuPopup->SetActive(true);
}

void UIButtons::PauseMenu_ReturnMenuPop_OK() { engine().scenes.LoadScene(kMenuScene); }

void UIButtons::PauseMenu_ReturnMenuPop_NO() {
  if (IsSet(returnMenuPopup, "PauseMenu_ReturnMenuPop_NO", "returnMenuPopup")) returnMenuPopup->SetActive(false);
}

void UIButtons::WinLose_SkipPlayOn() {
  if (IsSet(levelManager, "WinLose_SkipPlayOn", "levelManager")) levelManager->SkipPlayOn();
}

void UIButtons::WinLose_AcceptPlayOn() { levelManager->AcceptPlayOn(); }

void UIButtons::WinLose_LoadNextLevel() {
  GameManager& gm = *GameManager::Instance();
  const int next = gm.selectedLevel + 1;
  // Asked before LevelAt, so that the lookup below is made only for a level the catalogue has. On
  // this branch selectedLevel keeps its value.
  if (!gm.GameDataManager->HasLevelAfter(gm.selectedSeason, gm.selectedLevel)) {
    // The season's last level has no next one: back to the menu.
    engine().scenes.LoadScene(kMenuScene);
    return;
  }
  // With selectedLevel 3, next is 4: the scene comes from entry 4 of the selected season, and 4
  // then becomes the selection, so the following win moves on to 5.
  engine().scenes.LoadScene(gm.GameDataManager->LevelAt(gm.selectedSeason, next).buildIndex);
  gm.selectedLevel = next;
}

void UIButtons::Skip_Cutscene1() { engine().scenes.LoadScene(kSceneAfterIntro); }

}  // namespace vornik
