// The shipped dialogs: every label of the menu's and the levels' dialogs shows the
// loaded language's text, in each shipped language; their buttons reach the right
// handlers; and in a played level the rating prompt, once its store link is followed,
// is not offered again in that run although nothing stored it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
#include "engine/render/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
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
  /// The first level's committed play (content/plays/level_1_0.input): a touch 1 frame
  /// after the creature first charged, and one 43 frames after it charged again. On
  /// other levels, the same touches (any shot: the tests need only an end).
  void PlayTheWinningShot() {
    for (int after : {1, 43}) {
      if (Named("result") != 0) return;
      ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged || Named("result") != 0; }));
      if (Named("result") != 0) return;
      Frames(after - 1);
      engine->input.PointerDown(0, {960, 540});
      runner->Step();
      engine->input.PointerUp(0);
      runner->Step();
      ASSERT_TRUE(RunUntil([&] { return Level().gameState() != GameState::Charged; }));
    }
  }

  testing::TempDir dataDir;
  std::vector<Json> events;  // outlives the engine, whose teardown still writes into it
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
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
    // The pause lines in the loaded language, one space before the numbers.
    Open(kUi + "PauseMenuPanel");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/EpisodeText"), texts["PAUSE_EPISODE_TEXT"].get<std::string>() + "1");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelText"),
              texts["PAUSE_LEVEL_TEXT"].get<std::string>() + "3/" +
                  std::to_string(data().liveData.seasons.at(1).levels.size()));
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelText").find("  "), std::string::npos);
  }
}

/// Whether a label's text is one of the language's texts, or one followed by a number
/// ("Punkte: 250", "LEVEL 3/8"), or holds no letter at all ("0 / 24", ">>").
bool ReadsInLanguage(const std::string& shown, const Json& texts) {
  // Letters are ASCII ones and the accented Latin ones (UTF-8 lead byte 0xC3); signs
  // such as the gear or the note are no words.
  if (std::none_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isalpha(c) || c == 0xC3; }))
    return true;
  if (shown == "Vornik" || shown == "II") return true;  // the game's name, the pause sign
  for (const auto& [key, text] : texts.items()) {
    if (!text.is_string()) continue;
    const std::string t = text.get<std::string>();
    // A text with a count in it reads with any number there ("3 enemies are …").
    if (const size_t at = t.find("{count}"); at != std::string::npos) {
      const std::string before = t.substr(0, at), after = t.substr(at + 7);
      if (shown.size() > before.size() + after.size() && shown.rfind(before, 0) == 0 &&
          shown.compare(shown.size() - after.size(), after.size(), after) == 0 &&
          shown.substr(before.size(), shown.size() - before.size() - after.size()).find_first_not_of("0123456789") ==
              std::string::npos)
        return true;
    }
    if (t.empty() || shown.rfind(t, 0) != 0) continue;
    std::string rest = shown.substr(t.size());
    if (rest.find_first_not_of("0123456789-/ ") == std::string::npos) return true;
  }
  return false;
}

TEST_F(ShippedDialogsTest, NoLabelOfTheMenuOrALevelStaysInAnotherLanguage) {
  // Every panel shown at once, in each language but the default: a label that kept a
  // text of its own, or one that code writes in English, shows up here.
  auto showEverything = [&](const std::string& root) {
    std::function<void(GameObject&)> show = [&](GameObject& o) {
      o.SetActive(true);
      for (Transform* child : o.transform().children()) show(child->gameObject());
    };
    show(Find(root));
    Frames(2);
  };
  auto expectAllInLanguage = [&](const Json& texts) {
    for (const auto& o : engine->world.objects())
      if (const Text* t = o->GetComponent<Text>(); t && t->enabled() && o->activeInHierarchy()) {
        EXPECT_TRUE(ReadsInLanguage(t->text, texts)) << o->name << " shows \"" << t->text << "\"";
      }
  };
  for (const char* lang : {"de", "fr"}) {
    SCOPED_TRACE(lang);
    const Json texts = LanguageFile(lang);
    Launch({}, lang);
    showEverything("Canvas");
    expectAllInLanguage(texts);
    Launch({.level = std::pair{1, 3}}, lang);
    PlayTheWinningShot();  // any shot: the count writes the win panel's lines
    Frames(60 * 4);
    Level().winPanel->SetActive(true);
    Get<Text>(kUi + "WinPanel/Box/EarnedCoinText").SetEnabled(true);
    showEverything("Kit/LevelUI");
    expectAllInLanguage(texts);
  }
}

// The lose panel says how many enemies still stand: the singular text for one, the
// plural one with the number for more, in each language.
TEST_F(ShippedDialogsTest, TheLosePanelCountsTheEnemiesStillStanding) {
  struct Case {
    const char* lang;
    size_t standing;
    const char* text;
  };
  for (Case c : {Case{"en", 1, "An enemy is still standing. Try another angle."},
                 Case{"en", 3, "3 enemies are still standing. Try another angle."},
                 Case{"de", 1, "Ein Gegner steht noch. Versuch einen anderen Winkel."},
                 Case{"de", 2, "2 Gegner stehen noch. Versuch einen anderen Winkel."},
                 Case{"fr", 4, "4 ennemis tiennent encore debout. Essayez un autre angle."}}) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.standing));
    Launch({.level = std::pair{1, 2}}, c.lang);
    auto& enemies = Level().enemies;
    ASSERT_FALSE(enemies.empty());
    enemies.resize(1);
    while (enemies.size() < c.standing) enemies.push_back(enemies.front());
    Open(kUi + "LosePanel");
    EXPECT_EQ(Label(kUi + "LosePanel/Box/BodyText"), c.text);
  }
}

// The practice yard is no episode: its pause menu names the level, without an episode
// or a level number.
TEST_F(ShippedDialogsTest, TheYardsPauseMenuNamesThePracticeYard) {
  for (const char* lang : {"en", "de", "fr"}) {
    SCOPED_TRACE(lang);
    Launch({.level = std::pair{0, 0}}, lang);
    Open(kUi + "PauseMenuPanel");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelNameText"), LanguageFile(lang)["LEVELNAME_PRACTICE_YARD"].get<std::string>());
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/EpisodeText"), "");
    EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelText"), "");
  }
}

TEST_F(ShippedDialogsTest, TheEntryCurtainNamesTheLevelAndIsOpenBeforeTheCreatureAims) {
  Launch({.level = std::pair{1, 3}}, "de");
  const Json texts = LanguageFile("de");
  EXPECT_EQ(Label(kUi + "Clouds/Caption/Title"), texts["LEVELNAME_STONE_KEEP"].get<std::string>());
  EXPECT_EQ(Label(kUi + "Clouds/Caption/Number"), texts["CURTAIN_LEVEL_TEXT"].get<std::string>() + "1-4");
  EXPECT_TRUE(Find(kUi + "Clouds/Left").activeInHierarchy()) << "shut while the level sets up";
  ASSERT_TRUE(RunUntil([&] { return Level().gameState() != GameState::Setup; }));
  EXPECT_FALSE(Find(kUi + "Clouds/Left").activeInHierarchy()) << "open by the end of the entry";
  EXPECT_FALSE(Find(kUi + "Clouds/Right").activeInHierarchy());
  EXPECT_FALSE(Find(kUi + "Clouds/Caption").activeInHierarchy());
}

TEST_F(ShippedDialogsTest, APauseDuringTheEntryShowsThePauseMenuOverTheCurtain) {
  Launch({.level = std::pair{1, 3}}, "de");
  Frames(20);
  Get<Button>(kUi + "HUD/PauseButton").Click();
  Frames(30);  // the curtain stands still while the game is paused
  ASSERT_TRUE(Find(kUi + "Clouds/Left").activeInHierarchy());
  EXPECT_EQ(Label(kUi + "PauseMenuPanel/Box/LevelNameText"), LanguageFile("de")["LEVELNAME_STONE_KEEP"].get<std::string>());
  // Drawn in list order: every part of the menu comes after every part of the curtain.
  const auto boxes = LayoutCanvas(Get<Canvas>("Kit/LevelUI"));
  auto under = [&](const std::string& root, GameObject* o) {
    for (Transform* t = &o->transform(); t; t = t->parent())
      if (&t->gameObject() == &Find(root)) return true;
    return false;
  };
  size_t lastCurtain = 0, firstMenu = boxes.size();
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (under(kUi + "Clouds", boxes[i].object)) lastCurtain = i;
    if (under(kUi + "PauseMenuPanel", boxes[i].object)) firstMenu = std::min(firstMenu, i);
  }
  ASSERT_LT(firstMenu, boxes.size()) << "the menu is shown";
  EXPECT_GT(firstMenu, lastCurtain);
  // And the menu takes the touches: its resume button is what a tap on it reaches.
  Get<Button>(kUi + "PauseMenuPanel/Box/ResumeButton").Click();
  EXPECT_FALSE(IsOpen(kUi + "PauseMenuPanel"));
  ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Awaiting; }));
  EXPECT_FALSE(Find(kUi + "Clouds/Left").activeInHierarchy());
}

TEST_F(ShippedDialogsTest, AWinPanelWhoseFirstStarPopsAtOnceStillShowsFully) {
  // A reference score of 100 and no enemy: the level is won at the end of its entry,
  // the markers' bonus makes the first pass of the count give the first star, and its
  // pop cuts the panel's appearance short.
  Launch({.level = std::pair{1, 0}});
  data().liveData.seasons.at(1).levels.at(0).scoreMax = 100;
  Level().enemies.clear();
  ASSERT_TRUE(RunUntil([&] { return Level().nextButton->IsInteractable(); }));
  GameObject& box = Find(kUi + "WinPanel/Box");
  EXPECT_EQ(AlphaGroup::EffectiveAlpha(box), 1.0f) << "not see-through";
  EXPECT_EQ(box.transform().localScale().x, 1.0f) << "at its full size";
  for (const char* star : {"Star1", "Star2", "Star3"})
    EXPECT_EQ(Find(kUi + "WinPanel/Box/Stars/" + star).transform().localScale().x, 1.0f) << star;
}

TEST_F(ShippedDialogsTest, TheSettingsDialogsButtonsAndTheNoMicrophoneNotice) {
  Launch({});
  data().voiceControl = 1;  // the auto-aim switch takes presses only with voice control on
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

TEST_F(ShippedDialogsTest, EverySwitchOfTheSettingsDialogShowsTheStoredChoiceEachTimeItOpens) {
  Launch({});
  auto open = [&] {
    Get<Button>("Canvas/HomePanel/SettingsButton").Click();
    Frames(1);
  };
  auto close = [&] { Get<Button>(kSettings + "Box/CloseButton").Click(); };
  struct Stored {
    int muteSound, disableEffects, autoAim;
  };
  for (Stored st : {Stored{1, 1, 1}, Stored{0, 1, 0}, Stored{1, 0, 1}, Stored{0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(st.muteSound) + std::to_string(st.disableEffects) + std::to_string(st.autoAim));
    // Changed while the dialog was closed (another screen, a tutorial, a new launch).
    data().muteSound = st.muteSound;
    data().disableEffects = st.disableEffects;
    data().autoAim = st.autoAim;
    open();
    EXPECT_EQ(Get<Toggle>(kSettings + "Box/MuteToggle").isOn, st.muteSound != 0);
    EXPECT_EQ(Get<Toggle>(kSettings + "Box/EffectsToggle").isOn, st.disableEffects != 0);
    EXPECT_EQ(Get<Image>(kSettings + "Box/AutoAimButton/On").enabled(), st.autoAim != 0);
    close();
  }
  events.clear();
  open();
  EXPECT_EQ(Named("prefs"), 0u) << "opening the dialog writes nothing";
}

TEST_F(ShippedDialogsTest, TheAimGuideSwitchIsStoredAndShownAndAutoAimWaitsForVoiceControl) {
  Launch({});
  auto open = [&] {
    Get<Button>("Canvas/HomePanel/SettingsButton").Click();
    Frames(1);
  };
  open();
  Toggle& guide = Get<Toggle>(kSettings + "Box/AimGuideToggle");
  EXPECT_TRUE(guide.isOn) << "the guide is on at first";
  EXPECT_EQ(Label(kSettings + "Box/AimGuideToggle/Label"), LanguageFile("en")["SETTINGS_AIMGUIDE"]);
  events.clear();
  guide.OnClick();
  EXPECT_EQ(data().aimGuide, 0);
  EXPECT_EQ(Named("prefs"), 1u) << "stored at once";

  // Voice control off: auto aim is inactive, says why, and takes no press.
  Button& autoAim = Get<Button>(kSettings + "Box/AutoAimButton");
  const std::string hint = kSettings + "Box/AutoAimButton/VoiceHint";
  EXPECT_FALSE(autoAim.interactable);
  EXPECT_TRUE(IsOpen(hint));
  EXPECT_EQ(Label(hint), LanguageFile("en")["SETTINGS_AUTOAIM_HINT"]);
  EXPECT_LT(Get<Text>(kSettings + "Box/AutoAimButton/Label").color.a, 0.6f);
  autoAim.Click();
  EXPECT_EQ(data().autoAim, 0);
  // Voice control on (as its switch would, with a microphone): active at once.
  data().voiceControl = 1;
  Frames(1);
  EXPECT_TRUE(autoAim.interactable);
  EXPECT_FALSE(IsOpen(hint));
  EXPECT_FLOAT_EQ(Get<Text>(kSettings + "Box/AutoAimButton/Label").color.a, 1.0f);
  autoAim.Click();
  EXPECT_EQ(data().autoAim, 1);
  Get<Button>(kSettings + "Box/CloseButton").Click();

  // The next launch shows the stored choices, in every language.
  for (const char* lang : {"de", "fr"}) {
    SCOPED_TRACE(lang);
    Launch({}, lang);
    open();
    EXPECT_FALSE(Get<Toggle>(kSettings + "Box/AimGuideToggle").isOn);
    EXPECT_EQ(Label(kSettings + "Box/AimGuideToggle/Label"), LanguageFile(lang)["SETTINGS_AIMGUIDE"]);
    EXPECT_TRUE(Get<Button>(kSettings + "Box/AutoAimButton").interactable);
    EXPECT_TRUE(Get<Image>(kSettings + "Box/AutoAimButton/On").enabled());
    Get<Button>(kSettings + "Box/CloseButton").Click();
  }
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

  // A win again as the twentieth of the run, shot by shot at points of the sweep until
  // the tower falls (the first win was the best one can do): no new best, so nothing
  // writes the preferences, and the prompt stays away.
  Get<Button>(kUi + "WinPanel/Box/Buttons/ReloadButton").Click();
  Frames(2);
  session().sessionLevelsCompleted = 19;
  const size_t resultsBefore = Named("result");
  for (int shot = 0; shot < 24 && Named("result") == resultsBefore; ++shot) {
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged || Named("result") != resultsBefore; }));
    if (Named("result") != resultsBefore) break;
    Frames(1 + (shot * 11) % 90);
    engine->input.PointerDown(0, {960, 540});
    runner->Step();
    engine->input.PointerUp(0);
    runner->Step();
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() != GameState::Charged; }));
  }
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
