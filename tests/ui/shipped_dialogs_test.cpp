// The shipped dialogs: every label of the menu's and the levels' dialogs shows the
// loaded language's text, in each shipped language; their buttons reach the right
// handlers; and in a played level the rating prompt, once its store link is followed,
// is not offered again in that run although nothing stored it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "core/session_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "level/level_manager.h"
#include "platform/headless/headless_runner.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

using Json = nlohmann::ordered_json;

const std::string kUi = "Kit/LevelUI/";
const std::string kSettings = "Canvas/SettingsPanel/";

class ShippedDialogsTest : public ::testing::Test {
 protected:
  /// A new launch of the shipped game on this test's data folder, in `lang`.
  void Launch(const LaunchPoint& start, const std::string& lang = "en") {
    runner.reset();
    engine.reset();  // the old game ends before the new one starts
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = dataDir.str();
    engine->application.languageOverride = lang;
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, start);
    runner = std::make_unique<HeadlessRunner>(*engine);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) runner->Step();
    return done();
  }
  GameObject& Find(const std::string& path) const {
    for (const auto& o : engine->world.objects()) {
      std::string full = o->name;
      for (Transform* t = o->transform().parent(); t; t = t->parent()) full = t->gameObject().name + "/" + full;
      if (full == path) return *o;
    }
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& Get(const std::string& path) const {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }
  const std::string& Label(const std::string& path) const { return Get<Text>(path).text; }
  void Open(const std::string& path) { Find(path).SetActive(true); }
  bool IsOpen(const std::string& path) const { return Find(path).activeSelf(); }
  GameDataManager& data() const { return *GameManager::Instance()->GameDataManager; }
  SessionManager& session() const { return *GameManager::Instance()->SessionManager; }
  LevelManager& Level() const { return *engine->world.FindWithTag("LevelManager")->GetComponent<LevelManager>(); }
  size_t Named(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events) n += e["event"] == name ? 1 : 0;
    return n;
  }
  /// The first level's committed play: one touch 15 frames after the creature charged.
  void PlayTheWinningShot() {
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged; }));
    Frames(15);
    engine->input.PointerDown(0, {960, 540});
    runner->Step();
    engine->input.PointerUp(0);
  }

  testing::TempDir dataDir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  std::vector<Json> events;
};

/// The shipped language file's texts, read apart from the game's own loader.
Json LanguageFile(const std::string& lang) {
  std::ifstream in(std::filesystem::path(VORNIK_SOURCE_CONTENT) / "lang" / (lang + ".json"));
  return Json::parse(in);
}

TEST_F(ShippedDialogsTest, EveryDialogLabelShowsTheLoadedLanguage) {
  struct Shown {
    std::string panel, label, key;
  };
  const std::vector<Shown> menuLabels = {
      {"Canvas/SettingsPanel", kSettings + "Box/HeaderText", "SETTINGS_HEADER"},
      {"Canvas/SettingsPanel", kSettings + "Box/MuteToggle/Label", "SETTINGS_MUTESOUNDS"},
      {"Canvas/NoMicPopup", "Canvas/NoMicPopup/Box/BodyText", "NOMIC_TEXT"}};
  const std::vector<Shown> levelLabels = {
      {kUi + "RateMePanel", kUi + "RateMePanel/Box/HeaderText", "RATEME_HEADER"},
      {kUi + "RateMePanel", kUi + "RateMePanel/Box/BodyText", "RATEME_TEXT"},
      {kUi + "RateMePanel", kUi + "RateMePanel/Box/RateButton/Label", "RATEME_LINK"},
      {kUi + "LosePanel", kUi + "LosePanel/Box/HeaderText", "LOSESCREEN_HEADER"},
      {kUi + "LosePanel", kUi + "LosePanel/Box/BodyText", "LOSESCREEN_TEXT"},
      {kUi + "ReturnMenuPopup", kUi + "ReturnMenuPopup/Box/QuestionText", "RETURNMENU_POPUP_TEXT"}};
  for (const char* lang : {"en", "de"}) {
    SCOPED_TRACE(lang);
    const Json texts = LanguageFile(lang);
    Launch({}, lang);
    for (const Shown& l : menuLabels) {
      Open(l.panel);
      EXPECT_EQ(Label(l.label), texts[l.key].get<std::string>()) << l.label;
    }
    // Level 3 of the first episode, as the level select would start it.
    Launch({.level = std::pair{1, 2}}, lang);
    for (const Shown& l : levelLabels) {
      Open(l.panel);
      EXPECT_EQ(Label(l.label), texts[l.key].get<std::string>()) << l.label;
    }
    // The pause lines are the same in every language.
    Open(kUi + "PauseMenuPanel");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/EpisodeText"), "EPISODE 1");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelText"),
              "LEVEL  3/" + std::to_string(data().liveData.seasons.at(1).levels.size()));
  }
}

TEST_F(ShippedDialogsTest, TheSettingsDialogsButtonsAndTheNoMicrophoneNotice) {
  Launch({});
  Get<Button>("Canvas/HomePanel/SettingsButton").Click();
  ASSERT_TRUE(IsOpen("Canvas/SettingsPanel"));
  Frames(1);  // the auto-aim switch starts with the dialog
  Toggle& mute = Get<Toggle>(kSettings + "Box/MuteToggle");
  Image& aimMark = Get<Image>(kSettings + "Box/AutoAimButton/On");
  EXPECT_FALSE(mute.isOn);
  EXPECT_FALSE(aimMark.enabled());

  events.clear();
  mute.OnClick();
  Get<Button>(kSettings + "Box/AutoAimButton").Click();
  EXPECT_EQ(data().muteSound, 1);
  EXPECT_EQ(data().autoAim, 1);
  EXPECT_TRUE(aimMark.enabled());
  EXPECT_EQ(Named("prefs"), 2u);
  Get<Button>(kSettings + "Box/PrivacyButton").Click();
  ASSERT_EQ(engine->application.openedUrls.size(), 1u);
  EXPECT_EQ(engine->application.openedUrls[0].rfind("https://", 0), 0u);
  Get<Button>(kSettings + "Box/CloseButton").Click();
  EXPECT_FALSE(IsOpen("Canvas/SettingsPanel"));

  // The next launch shows both stored choices.
  Launch({});
  Get<Button>("Canvas/HomePanel/SettingsButton").Click();
  Frames(1);
  EXPECT_TRUE(Get<Toggle>(kSettings + "Box/MuteToggle").isOn);
  EXPECT_TRUE(Get<Image>(kSettings + "Box/AutoAimButton/On").enabled());

  EXPECT_FALSE(IsOpen("Canvas/NoMicPopup"));  // nothing opens it by itself
  Open("Canvas/NoMicPopup");
  Get<Button>("Canvas/NoMicPopup/Box/CloseButton").Click();
  EXPECT_FALSE(IsOpen("Canvas/NoMicPopup"));
}

TEST_F(ShippedDialogsTest, AFollowedRatingLinkKeepsThePromptAwayForTheRunWithoutAWrite) {
  Launch({.level = std::pair{1, 0}});
  session().sessionLevelsCompleted = 9;  // this win is the tenth of the run
  PlayTheWinningShot();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(kUi + "RateMePanel"); }));
  ASSERT_EQ(session().sessionLevelsCompleted, 10);
  Get<Button>(kUi + "RateMePanel/Box/CloseButton").Click();  // "Later" only closes
  EXPECT_FALSE(IsOpen(kUi + "RateMePanel"));
  EXPECT_EQ(data().rateCompleted, 0);
  Open(kUi + "RateMePanel");

  events.clear();
  Get<Button>(kUi + "RateMePanel/Box/RateButton").Click();
  ASSERT_EQ(engine->application.openedUrls.size(), 1u);
  EXPECT_EQ(engine->application.openedUrls[0].rfind("https://", 0), 0u);
  EXPECT_FALSE(IsOpen(kUi + "RateMePanel"));
  EXPECT_EQ(data().rateCompleted, 1);

  // The same win again as the twentieth of the run: no new best, so nothing writes the
  // preferences, and the prompt stays away.
  Get<Button>(kUi + "WinPanel/Box/Buttons/ReloadButton").Click();
  Frames(2);
  session().sessionLevelsCompleted = 19;
  PlayTheWinningShot();
  ASSERT_TRUE(RunUntil([&] { return Level().nextButton->IsInteractable(); }));
  Frames(60);
  EXPECT_EQ(session().sessionLevelsCompleted, 20);
  EXPECT_FALSE(IsOpen(kUi + "RateMePanel"));
  EXPECT_EQ(Named("prefs"), 0u);

  // Never stored: the next launch offers the prompt again.
  Launch({});
  EXPECT_EQ(data().rateCompleted, 0);
}

}  // namespace
}  // namespace vornik
