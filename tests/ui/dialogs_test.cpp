// The dialogs' own behaviour on small panels of the test's own: what each fills in when
// it opens, the settings dialog's sound toggle following the stored choice, the
// auto-aim switch and its writes, and the rating link that keeps the prompt away for
// the rest of the run without being stored by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data_manager.h"
#include "core/locale/locale_manager.h"
#include "core/session_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menu_fixture.h"
#include "ui/auto_rotate_button.h"
#include "ui/rate_me.h"
#include "ui/settings_panel.h"

namespace vornik {
namespace {

using testing::CatalogueLevel;
using testing::MenuFixture;

/// A settings dialog named `name`; its mute toggle is wired to the dialog's handler, so
/// that a toggle set by notifying its handlers would show as a preference write.
std::string SettingsDialog(const std::string& name, bool musicLabel) {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "SettingsPanel",
      "settings_header": {"ref": ")" + name + R"(/Header"}, "settings_mutesounds": {"ref": ")" + name + R"(/Sounds"},)" +
         (musicLabel ? R"("settings_mutemusic": {"ref": ")" + name + R"(/Music"},)" : "") +
         R"("privacyPolicyURL": "https://privacy.example", "muteSound": {"ref": ")" + name + R"(/Mute"}}],
    "children": [
      {"name": "Header", "components": [{"type": "Text", "text": "-"}]},
      {"name": "Sounds", "components": [{"type": "Text", "text": "-"}]},
      {"name": "Music", "components": [{"type": "Text", "text": "-"}]},
      {"name": "Mute", "components": [{"type": "Toggle", "onValueChanged": {"target": {"ref": ")" + name +
         R"("}, "component": "SettingsPanel", "handler": "SettingsPanel_MuteToggle", "arg": "self"}}]}]})";
}

/// The dialogs besides the menu: two settings dialogs, the pause lines, the rating
/// prompt with its two buttons, and the auto-aim switch, whose mark the scene shows.
const std::string kDialogs = SettingsDialog("Settings", true) + ", " + SettingsDialog("SettingsNoMusic", false) + R"(,
  {"name": "Pause", "active": false, "components": [{"type": "PausePanel",
     "episodeText": {"ref": "Pause/Episode"}, "levelText": {"ref": "Pause/Level"}}],
   "children": [{"name": "Episode", "components": [{"type": "Text"}]}, {"name": "Level", "components": [{"type": "Text"}]}]},
  {"name": "Rate", "active": false, "components": [{"type": "RateMe", "rateme_header": {"ref": "Rate/Header"},
     "rateme_text": {"ref": "Rate/Body"}, "rateme_link": {"ref": "Rate/Link"}, "feedbackURL": "https://store.example/game"}],
   "children": [{"name": "Header", "components": [{"type": "Text"}]}, {"name": "Body", "components": [{"type": "Text"}]},
     {"name": "Link", "components": [{"type": "Text"}, {"type": "Button",
        "onClick": {"target": {"ref": "Rate"}, "component": "RateMe", "handler": "OpenFeedbackURL"}}]},
     {"name": "Later", "components": [{"type": "Button",
        "onClick": {"target": {"ref": "Rate"}, "component": "RateMe", "handler": "Generic_CloseDialog", "arg": {"ref": "Rate"}}}]}]},
  {"name": "AutoAim", "components": [{"type": "Button",
       "onClick": {"target": {"ref": "AutoAim"}, "component": "AutoRotateButton", "handler": "Toggle_AutoRotate"}},
     {"type": "AutoRotateButton", "on": {"ref": "AutoAim/On"}}],
   "children": [{"name": "On", "components": [{"type": "Image"}]}]})";

class DialogsTest : public ::testing::Test {
 protected:
  /// Season 1 of `levels` levels, the dialogs above, one frame run (every Start done).
  void Launch(int levels = 3) {
    f.LaunchMenu(std::vector<CatalogueLevel>(static_cast<size_t>(levels)), 0, 0, kDialogs);
    f.Frames(1);
  }
  /// A new launch on the same data folder.
  void Relaunch() {
    f.Launch();
    f.Frames(1);
  }
  GameDataManager& data() const { return *GameManager::Instance()->GameDataManager; }
  const LanguageTemplate& texts() const { return *GameManager::Instance()->LocaleManager->loadedLanguage; }
  const std::string& Label(const std::string& path) const { return f.Get<Text>(path)->text; }
  size_t PrefsWrites() const { return f.EventsNamed("prefs").size(); }
  void Open(const std::string& path) { f.Find(path)->SetActive(true); }
  void Close(const std::string& path) { f.Find(path)->SetActive(false); }

  MenuFixture f;
};

TEST_F(DialogsTest, SettingsFillTheirLabelsAlsoWithoutAMusicLabel) {
  Launch();
  for (bool music : {true, false}) {
    const std::string dialog = music ? "Settings" : "SettingsNoMusic";
    SCOPED_TRACE(dialog);
    Open(dialog);
    EXPECT_EQ(Label(dialog + "/Header"), texts().SETTINGS_HEADER);
    EXPECT_EQ(Label(dialog + "/Sounds"), texts().SETTINGS_MUTESOUNDS);
    EXPECT_EQ(Label(dialog + "/Music"), music ? texts().SETTINGS_MUTEMUSIC : "-");
  }
}

TEST_F(DialogsTest, TheSoundToggleShowsTheStoredChoiceAtEveryOpeningAndOpeningWritesNothing) {
  Launch();
  data().muteSound = 1;
  data().SavePrefs();
  Relaunch();  // the stored choice, read back at launch
  Toggle& mute = *f.Get<Toggle>("Settings/Mute");
  ASSERT_EQ(data().muteSound, 1);
  f.events.clear();
  Open("Settings");
  EXPECT_TRUE(mute.isOn);

  // A choice changed while the dialog was closed shows at the next opening; a toggle
  // left on from before is turned off to match.
  Close("Settings");
  data().muteSound = 0;
  Open("Settings");
  EXPECT_FALSE(mute.isOn);
  EXPECT_EQ(PrefsWrites(), 0u);
  EXPECT_EQ(data().muteSound, 0);

  // A press is stored at once.
  mute.OnClick();
  EXPECT_EQ(data().muteSound, 1);
  EXPECT_EQ(PrefsWrites(), 1u);
  f.Get<SettingsPanel>("Settings")->SettingsPanel_Link_PrivacyPolicy();
  EXPECT_EQ(f.engine->application.openedUrls, std::vector<std::string>{"https://privacy.example"});
  f.Get<SettingsPanel>("Settings")->Generic_CloseDialog(*f.Find("Settings"));
  EXPECT_FALSE(f.Find("Settings")->activeSelf());
}

TEST_F(DialogsTest, PressingTheAutoAimButtonTwiceReturnsToTheFirstStateWithTwoWrites) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    Launch();
    data().autoAim = stored;
    data().SavePrefs();
    Relaunch();
    Image& mark = *f.Get<Image>("AutoAim/On");
    EXPECT_EQ(mark.enabled(), stored == 1);  // set when the button starts, whatever the scene showed

    Button& button = *f.Get<Button>("AutoAim");
    f.events.clear();
    button.Click();
    EXPECT_EQ(data().autoAim, 1 - stored);
    EXPECT_EQ(mark.enabled(), stored == 0);
    EXPECT_EQ(PrefsWrites(), 1u);
    button.Click();
    EXPECT_EQ(data().autoAim, stored);
    EXPECT_EQ(mark.enabled(), stored == 1);
    EXPECT_EQ(PrefsWrites(), 2u);
    Relaunch();
    EXPECT_EQ(data().autoAim, stored);
  }
}

TEST_F(DialogsTest, ThePauseLinesNameTheSelectedLevelAtEveryOpening) {
  Launch(15);
  struct Case {
    int season, level;
    const char* episode;
    const char* levelLine;
  };
  // One space after LEVEL; the practice (season 0) is no episode: both lines stay empty
  // there, and the menu names the level alone.
  for (Case c : {Case{1, 2, "EPISODE 1", "LEVEL 3/15"}, Case{1, 14, "EPISODE 1", "LEVEL 15/15"},
                 Case{0, 0, "", ""}}) {
    GameManager::Instance()->selectedSeason = c.season;
    GameManager::Instance()->selectedLevel = c.level;
    Open("Pause");
    EXPECT_EQ(Label("Pause/Episode"), c.episode);
    EXPECT_EQ(Label("Pause/Level"), c.levelLine);
    Close("Pause");
  }
}

TEST_F(DialogsTest, AfterTheRatingLinkThePromptStaysAwayThisRunThoughNothingWasStored) {
  Launch();
  SessionManager& session = *GameManager::Instance()->SessionManager;
  session.sessionLevelsCompleted = 10;
  ASSERT_TRUE(session.ShouldPopupRateQ());
  Open("Rate");
  EXPECT_EQ(Label("Rate/Header"), texts().RATEME_HEADER);
  EXPECT_EQ(Label("Rate/Body"), texts().RATEME_TEXT);
  EXPECT_EQ(Label("Rate/Link"), texts().RATEME_LINK);

  // "Later" only closes.
  f.Get<Button>("Rate/Later")->Click();
  EXPECT_FALSE(f.Find("Rate")->activeSelf());
  EXPECT_EQ(data().rateCompleted, 0);
  EXPECT_TRUE(f.engine->application.openedUrls.empty());

  Open("Rate");
  f.events.clear();
  f.Get<Button>("Rate/Link")->Click();
  EXPECT_EQ(f.engine->application.openedUrls, std::vector<std::string>{"https://store.example/game"});
  EXPECT_FALSE(f.Find("Rate")->activeSelf());
  EXPECT_EQ(data().rateCompleted, 1);
  EXPECT_EQ(PrefsWrites(), 0u);
  for (int wins : {10, 18, 20, 30}) {
    session.sessionLevelsCompleted = wins;
    EXPECT_FALSE(session.ShouldPopupRateQ()) << wins;
  }

  // Never stored: a new launch offers it again. Stored by the next write of any kind.
  Relaunch();
  EXPECT_EQ(data().rateCompleted, 0);
  GameManager::Instance()->SessionManager->sessionLevelsCompleted = 10;
  EXPECT_TRUE(GameManager::Instance()->SessionManager->ShouldPopupRateQ());
  Open("Rate");
  f.Get<RateMe>("Rate")->OpenFeedbackURL();
  f.Get<Button>("AutoAim")->Click();
  Relaunch();
  EXPECT_EQ(data().rateCompleted, 1);
}

}  // namespace
}  // namespace vornik
