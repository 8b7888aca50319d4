// The menu handlers: moving between the panels of the menu scene, the preferences and
// links of the home screen, and the way in and out of a level (its pause menu, the
// confirmation, the next level), with the time scale every scene starts at.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/toggle.h"
#include "level/level_manager.h"
#include "menu_fixture.h"
#include "ui/ui_button_handler.h"
#include "ui/ui_buttons.h"

namespace vornik {
namespace {

using testing::CatalogueLevel;
using testing::MenuFixture;

/// Season 1 of three levels, the first two unlocked, played by scenes 1, 2 and 3.
class MenuHandlersTest : public ::testing::Test {
 protected:
  // The third number of each level is the scene that plays it: grid level 0 loads scene 1, level 1
  // scene 2, and the locked level 2 scene 3. The menu itself is scene 0. A starts shown and B and
  // C hidden, and B stands in both lists of Cfg, so its final state reveals the order in which the
  // lists are applied.
  void SetUp() override {
    f.extraScenes = {f.LevelWithButtons(), f.LevelWithButtons(), f.LevelWithButtons()};
    f.LaunchMenu({{false, 2, 1}, {false, 0, 2}, {true, 0, 3}}, 3, 0, R"({"name": "A"}, {"name": "B", "active": false},
        {"name": "C", "active": false}, {"name": "Cfg", "components": [{"type": "OpenCloseCfg",
          "thingsToClose": [{"ref": "A"}, {"ref": "B"}], "thingsToOpen": [{"ref": "B"}, {"ref": "C"}]}]})");
  }
  // Looked up by object name on every call, so the handler belongs to the scene loaded now. Don't
  // keep the reference across a scene load.
  UIButtons& Menu() const { return *f.Get<UIButtons>("Canvas"); }
  UIButtons& InLevel() const { return *f.Get<UIButtons>("Buttons"); }
  GameManager& gm() const { return *GameManager::Instance(); }
  int Scene() const { return f.engine->scenes.activeBuildIndex(); }
  float TimeScale() const { return f.engine->time.timeScale(); }
  LevelManager& Level() const { return *f.Get<LevelManager>("Level"); }
  /// Opens the level select and presses the button of level `i`; the level loads.
  void EnterLevel(int i) {
    // Needed before the press: showing the grid refreshes its buttons, and until then even level 0
    // still looks locked and would load nothing.
    Menu().Home_Season1Play();
    Menu().LevelSelect_LoadLevel(*f.Button(i));
    // The press only requests the load; the scene changes while the frames run.
    f.Frames(2);
  }
  /// Runs until the level waits for the player's shot.
  void UntilAwaiting() {
    // A failed ASSERT here leaves only this helper, so the calling test still runs its next lines.
    ASSERT_TRUE(f.RunUntil([&] { return Level().gameState() == GameState::Awaiting; }));
  }

  MenuFixture f;
};

TEST_F(MenuHandlersTest, TheSeasonButtonSelectsSeasonOneAndBackReturnsHome) {
  // Starts from another season, so the 1 below must come from the handler.
  gm().selectedSeason = 0;
  Menu().Home_Season1Play();
  EXPECT_EQ(gm().selectedSeason, 1);
  EXPECT_FALSE(f.Find("Canvas/Home")->activeSelf());
  EXPECT_TRUE(f.Find("Canvas/LevelSelect")->activeSelf());
  EXPECT_FALSE(f.Button(0)->isLocked);  // shown, so refreshed
  Menu().LevelSelect_Back();
  EXPECT_TRUE(f.Find("Canvas/Home")->activeSelf());
  EXPECT_FALSE(f.Find("Canvas/LevelSelect")->activeSelf());
  EXPECT_EQ(gm().selectedSeason, 1);
}

TEST_F(MenuHandlersTest, SettingsLinksAndTheTutorialButton) {
  Menu().SettingsPanel_Open();
  EXPECT_TRUE(f.Find("Canvas/Settings")->activeSelf());
  Menu().Generic_CloseDialog(*f.Find("Canvas/Settings"));
  EXPECT_FALSE(f.Find("Canvas/Settings")->activeSelf());

  Menu().OpenDevURL();
  Menu().OpenFeedbackURL();
  EXPECT_EQ(f.engine->application.openedUrls, (std::vector<std::string>{"https://dev.example", "https://game.example"}));

  // Drops the events of the launch and the steps above, so the single log entry counted is the
  // tutorial button's.
  f.events.clear();
  Menu().Home_TutorialPlay();
  ASSERT_EQ(f.EventsNamed("log").size(), 1u);
  EXPECT_EQ(f.EventsNamed("log")[0]["text"], "@UI Buttons Tutorial Play");
  EXPECT_EQ(Scene(), 0);
  EXPECT_FALSE(f.engine->scenes.loadPending());
}

TEST_F(MenuHandlersTest, TheTwoSettingsTogglesAreStoredAtOnce) {
  // Pairs each handler with the preference it must write, so both toggles run through the same
  // checks.
  struct Case {
    void (UIButtons::*handler)(Toggle&);
    int GameDataManager::*pref;
  };
  for (Case c : {Case{&UIButtons::SettingsPanel_MuteToggle, &GameDataManager::muteSound},
                 Case{&UIButtons::SettingsPanel_EffectsToggle, &GameDataManager::disableEffects}}) {
    Toggle* tg = f.engine->world.objects().front()->AddComponent<Toggle>();
    // Covers both directions and ends switched on, which leaves 1 in both preferences for the new
    // launch to read back.
    for (bool on : {true, false, true}) {
      // Set silently, so the handler runs only through the direct call that follows.
      tg->SetIsOnWithoutNotify(on);
      (Menu().*c.handler)(*tg);
      EXPECT_EQ(gm().GameDataManager->*c.pref, on ? 1 : 0);
    }
  }
  // A new launch reads both back from the preference store.
  f.Launch();
  EXPECT_EQ(gm().GameDataManager->muteSound, 1);
  EXPECT_EQ(gm().GameDataManager->disableEffects, 1);
}

TEST_F(MenuHandlersTest, OpenPanelClosesFirstSoAnObjectInBothListsEndsOpen) {
  // Closing A and B and then opening B and C leaves A hidden and B and C shown. The opposite order
  // would end with B hidden.
  f.Get<UIButtonHandler>("Canvas")->OpenPanel(*f.Get<OpenCloseCfg>("Cfg"));
  EXPECT_FALSE(f.Find("A")->activeSelf());
  EXPECT_TRUE(f.Find("B")->activeSelf());
  EXPECT_TRUE(f.Find("C")->activeSelf());
}

TEST_F(MenuHandlersTest, ALockedButtonLoadsNothingAndSelectsNothing) {
  Menu().Home_Season1Play();
  LevelButton& locked = *f.Button(2);
  ASSERT_TRUE(locked.isLocked);
  // A value other than the locked button's level 2, so a handler that selected before checking the
  // lock would be noticed.
  gm().selectedLevel = 1;
  Menu().LevelSelect_LoadLevel(locked);
  f.Get<UIButtonHandler>("Canvas")->LoadLevel(locked);
  EXPECT_FALSE(f.engine->scenes.loadPending());
  // Gives a wrongly requested load the same two frames in which a real one completes.
  f.Frames(2);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(gm().selectedLevel, 1);
}

TEST_F(MenuHandlersTest, GridLevelZeroThenTheNextLevelButton) {
  // Starts from 1 so that the press has to write 0, which is a real level and must not be taken
  // for "nothing selected".
  gm().selectedLevel = 1;
  EnterLevel(0);
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(gm().selectedLevel, 0);
  EXPECT_EQ(Level().selectedLevel(), 0);
  EXPECT_EQ(Level().selectedSeason(), 1);

  InLevel().WinLose_LoadNextLevel();
  // The selection moves from 0 to 1 at once, before the load has had a frame to run.
  EXPECT_EQ(gm().selectedLevel, 1);
  f.Frames(2);
  EXPECT_EQ(Scene(), 2);  // the buildIndex of level 1, not the scene after this one by chance
  EXPECT_EQ(Level().selectedLevel(), 1);
}

TEST_F(MenuHandlersTest, TheGenericLevelLoadKeepsTheSelectedLevel) {
  Menu().Home_Season1Play();
  gm().selectedLevel = 0;
  // The scene comes from the pressed button, level 1 in scene 2, while the selection stays 0. The
  // loaded level goes by the selection, so it reports 0 too.
  f.Get<UIButtonHandler>("Canvas")->LoadLevel(*f.Button(1));
  f.Frames(2);
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(gm().selectedLevel, 0);
  EXPECT_EQ(Level().selectedLevel(), 0);
}

TEST_F(MenuHandlersTest, PauseResumeAndFastForwardReachTheLevel) {
  EnterLevel(0);
  UntilAwaiting();
  InLevel().Gameplay_Pause();
  EXPECT_EQ(Level().gameState(), GameState::Paused);
  EXPECT_TRUE(f.Find("UI/Pause")->activeSelf());
  EXPECT_EQ(TimeScale(), 0);
  InLevel().PauseMenu_Resume();
  EXPECT_FALSE(f.Find("UI/Pause")->activeSelf());
  EXPECT_EQ(Level().gameState(), GameState::Awaiting);
  EXPECT_EQ(TimeScale(), 1);
  InLevel().Gameplay_Wind();
  EXPECT_TRUE(Level().isWinding);
  EXPECT_EQ(TimeScale(), Level().windingSpeed);
}

TEST_F(MenuHandlersTest, TheDeclineOfThePlayOnShowsTheLosePanelAndTheIntroSkipLoadsSceneTwo) {
  EnterLevel(0);
  UntilAwaiting();
  // Opened by hand instead of by losing a shot; the decline must then close it, show the lose
  // panel and report one "lose" result.
  f.Find("UI/PlayOn")->SetActive(true);
  InLevel().WinLose_SkipPlayOn();
  EXPECT_FALSE(f.Find("UI/PlayOn")->activeSelf());
  EXPECT_TRUE(f.Find("UI/Lose")->activeSelf());
  ASSERT_EQ(f.EventsNamed("result").size(), 1u);
  EXPECT_EQ(f.EventsNamed("result")[0]["outcome"], "lose");

  InLevel().Skip_Cutscene1();
  f.Frames(2);
  EXPECT_EQ(Scene(), UIButtons::kSceneAfterIntro);
}

TEST_F(MenuHandlersTest, ReloadFromThePauseMenuRestartsTheLevelAtNormalSpeed) {
  EnterLevel(1);
  UntilAwaiting();
  InLevel().Gameplay_Pause();
  // Confirms the stopped clock first, so the scale of 1 after the reload shows that the pause did
  // not carry over.
  ASSERT_EQ(TimeScale(), 0);
  f.events.clear();
  InLevel().PauseMenu_ReloadLevel();
  f.Frames(2);
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(TimeScale(), 1);
  // Exactly one scene event: the level is loaded once, not twice.
  EXPECT_EQ(f.EventsNamed("scene").size(), 1u);
  EXPECT_EQ(Level().gameState(), GameState::Setup);
  EXPECT_FALSE(f.Find("UI/Pause")->activeSelf());
  EXPECT_EQ(gm().selectedLevel, 1);
  UntilAwaiting();  // and the restarted level runs on
}

TEST_F(MenuHandlersTest, TheMenuButtonAsksFirstAndTheAnswerOkReturnsToTheMenuAtNormalSpeed) {
  EnterLevel(0);
  UntilAwaiting();
  InLevel().Gameplay_Pause();
  InLevel().PauseMenu_LevelSelect();
  EXPECT_TRUE(f.Find("UI/ReturnMenu")->activeSelf());
  InLevel().PauseMenu_ReturnMenuPop_NO();
  EXPECT_FALSE(f.Find("UI/ReturnMenu")->activeSelf());
  EXPECT_EQ(Level().gameState(), GameState::Paused);  // still paused behind the question
  // Frames run even at time scale 0, so a load requested by the refused question would show up
  // here.
  f.Frames(2);
  EXPECT_EQ(Scene(), 1);

  InLevel().PauseMenu_LevelSelect();
  // Confirmed while still paused, so the normal speed in the menu has to be restored on the way
  // out.
  InLevel().PauseMenu_ReturnMenuPop_OK();
  f.Frames(2);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(TimeScale(), 1);
  // The menu scene is new: the home panel again, the grid in its scene look until shown.
  EXPECT_TRUE(f.Find("Canvas/Home")->activeSelf());
  EXPECT_TRUE(f.Button(0)->isLocked);
}

}  // namespace
}  // namespace vornik
