// Start-up of the persistent game object, its single instance, the rating rule and
// the choice of language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/locale_manager.h"
#include "core/session_manager.h"
#include "engine/ui/text.h"
#include "support/game_fixture.h"

namespace vornik {
namespace {

// GameFixture supplies the content directory, the data directory, the engine, Launch and Frames. A
// test writes its scenes with AddScene first and starts an engine afterwards; scenes are numbered
// in the order they are added, starting at 0.
class GameManagerTest : public ::testing::Test, protected testing::GameFixture {};

// The route is scene 0, then scene 1, then scene 0 again. Scene 1 has no manager of its own, so
// the first hop shows that the object outlives its scene, and the second shows what happens when
// the scene that created it is loaded again.
TEST_F(GameManagerTest, StartsUpOnceAndSurvivesReloadsOfTheFirstScene) {
  content.AddScene(ManagerScene());
  content.AddScene(R"({"objects": [{"name": "Level"}]})");
  Engine& e = Launch();
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(e.application.targetFrameRate, 60);
  EXPECT_EQ(e.application.sleepTimeout, kSleepTimeoutNeverSleep);
  ASSERT_NE(gm->LocaleManager->loadedLanguage, nullptr) << "language selected at creation";
  // These marks sit partly in the manager and partly in its session manager. A replaced or
  // re-initialised object would lose them even if Instance() still returned something plausible.
  gm->selectedSeason = 1;
  gm->selectedLevel = 2;
  gm->SessionManager->sessionLevelsCompleted = 4;
  gm->SessionManager->sessionRetries = 1;

  e.scenes.LoadScene(1);
  Frames(1);
  EXPECT_EQ(GameManager::Instance(), gm);
  e.scenes.LoadScene(0);  // back to the menu: brings a second copy along
  // The second copy arrives with the scene, so one frame more than after the first load is run
  // before the objects are counted.
  Frames(2);
  EXPECT_EQ(GameManager::Instance(), gm);
  int managers = 0;
  // Instance() alone could not reveal a leftover duplicate, so the whole world is searched. The
  // comparison yields true or false, which adds 1 or 0.
  for (auto& o : e.world.objects()) managers += o->GetComponent<GameManager>() != nullptr;
  EXPECT_EQ(managers, 1) << "the copy destroyed itself";
  EXPECT_EQ(gm->selectedSeason, 1);
  EXPECT_EQ(gm->selectedLevel, 2);
  EXPECT_EQ(gm->SessionManager->sessionLevelsCompleted, 4);
  EXPECT_EQ(gm->SessionManager->sessionRetries, 1);
}

// In this table the prompt is due at positive multiples of 10 and of 18. 9 and 27 show that
// multiples of 9 are not enough, 11 and 17 are near misses on either side, and 0 shows that a
// session without wins is not counted as a multiple.
TEST_F(GameManagerTest, RatingPromptRule) {
  content.AddScene(ManagerScene());
  Launch();
  SessionManager* s = GameManager::Instance()->SessionManager;
  const std::pair<int, bool> cases[] = {{0, false},  {9, false},  {10, true}, {11, false}, {17, false},
                                        {18, true},  {20, true},  {27, false}, {30, true}, {36, true},
                                        {40, true},  {54, true},  {55, false}};
  for (auto [wins, offered] : cases) {
    s->sessionLevelsCompleted = wins;
    EXPECT_EQ(s->ShouldPopupRateQ(), offered) << wins << " wins";
  }
  // 10 wins was offered in the loop above, so a refusal at the same count can come only from the
  // rateCompleted flag.
  GameManager::Instance()->GameDataManager->rateCompleted = 1;
  s->sessionLevelsCompleted = 10;
  EXPECT_FALSE(s->ShouldPopupRateQ());
}

// Two results are checked per case because they can differ: Japanese is recognised as the system
// language, yet the table in use is the English default. In the last case the override "fr" beats
// the German locale and also changes systemLanguage itself to French. In the second, "C" names no
// language, so the next locale in the list decides.
TEST_F(GameManagerTest, LanguageFollowsTheSystemTheOverrideAndTheDefault) {
  content.AddScene(ManagerScene());
  struct Case {
    std::vector<std::string> locales;
    std::optional<std::string> override;
    SystemLanguage system;
    const char* table;
  };
  const Case cases[] = {
      {{"de_DE.UTF-8"}, {}, SystemLanguage::German, "de"},
      {{"C", "fr-CA"}, {}, SystemLanguage::French, "fr"},
      {{"ja_JP"}, {}, SystemLanguage::Japanese, "en"},  // no table: the default
      {{}, {}, SystemLanguage::Unknown, "en"},
      {{"de_DE"}, "fr", SystemLanguage::French, "fr"},
  };
  for (const Case& c : cases) {
    // The fixture's engine is dropped before another is built, and e ends with its round, so a
    // case starts without the manager and language of the one before.
    engine.reset();
    auto e = std::make_unique<Engine>();
    e->logToStderr = false;
    e->application.dataDirectoryOverride = data.str();
    // The lambda keeps a reference to c, which outlives e within the round. The locales and the
    // override must be set before the scene loads, since the language is chosen while the manager
    // is created.
    e->application.preferredLocales = [&] { return c.locales; };
    e->application.languageOverride = c.override;
    e->content.Load(content.str());
    // No frame runs between this load and the checks, so the language has to be settled by the
    // time LoadSceneNow returns.
    e->scenes.LoadSceneNow(0);
    LocaleManager* locale = GameManager::Instance()->LocaleManager;
    EXPECT_EQ(locale->systemLanguage, c.system) << c.table;
    ASSERT_NE(locale->loadedLanguage, nullptr);
    EXPECT_EQ(locale->loadedLanguage->name, c.table);
  }
}

// Both separators, '_' and '-', are accepted, and an encoding such as ".UTF-8" or a modifier such
// as "@latin" does not disturb the match. Chinese needs more than the first two letters: the
// region TW gives Traditional, the script tag Hans gives Simplified.
TEST(LanguageOfLocale, MapsPlatformNames) {
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"en_GB.UTF-8", SystemLanguage::English},        {"pt-BR", SystemLanguage::Portuguese},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
      {"nb_NO", SystemLanguage::Norwegian},             {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"POSIX", SystemLanguage::Unknown},               {"", SystemLanguage::Unknown},
  };
  for (auto [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

// The test picks no locale and no override: a broken German table stops the load as a content
// error without German having been asked for.
TEST_F(GameManagerTest, ALanguageTableMissingATextIsAContentError) {
  content.Write("lang/de.json", R"({"language": "German", "NOMIC_TEXT": "x"})");
  content.AddScene(ManagerScene());
  Engine e;
  e.content.Load(content.str());
  try {
    e.scenes.LoadSceneNow(0);
    // Reached only if the load did not throw. FAIL records the failure and returns from the test,
    // so the handler below sees nothing but a real ContentError.
    FAIL();
  } catch (const ContentError& err) {
    EXPECT_NE(std::string(err.what()).find("/lang/de.json: /SETTINGS_HEADER: missing"), std::string::npos)
        << err.what();
  }
}

TEST_F(GameManagerTest, EveryLanguageHoldsTheLabelTextsOfTheDefaultAndLabelsNameOnlyThose) {
  // French lacks a label's text and has one of its own; a label of the scene names a
  // text no language has. Each is an error naming its file and key.
  nlohmann::json fr = nlohmann::json::parse(std::ifstream(content.path() / "lang/fr.json"));
  // Removing one key and adding a misspelt one gives two separate faults in the same file, one for
  // each direction of the comparison with the English table.
  fr.erase("BUTTON_BACK");
  fr["BUTTON_BACKK"] = "Retour";
  content.Write("lang/fr.json", fr.dump());
  content.AddScene(ManagerScene(R"("saveFileName": "save.dat")",
                                R"({"name": "Label", "components": [{"type": "Text"},
                                    {"type": "LocalizedText", "key": "BUTTON_NOPE"}]})"));
  Engine e;
  e.content.Load(content.str());
  try {
    e.scenes.LoadSceneNow(0);
    FAIL();
  } catch (const ContentError& err) {
    const std::string what = err.what();
    // Both faults must appear in the text of one exception, so the check cannot stop at the first
    // one it finds.
    EXPECT_NE(what.find("/lang/fr.json: /BUTTON_BACK: missing (en.json has it)"), std::string::npos) << what;
    EXPECT_NE(what.find("/lang/fr.json: /BUTTON_BACKK: unknown key"), std::string::npos) << what;
  }
  // With the languages whole again, only the label's unknown key is left.
  std::filesystem::copy_file(std::filesystem::path(VORNIK_SOURCE_CONTENT) / "lang/fr.json", content.path() / "lang/fr.json",
                             std::filesystem::copy_options::overwrite_existing);
  Engine again;
  again.content.Load(content.str());
  try {
    again.scenes.LoadSceneNow(0);
    FAIL();
  } catch (const ContentError& err) {
    // The path counts from 0: the manager is object 0 and the label object 1; within the label,
    // Text is component 0 and LocalizedText component 1.
    EXPECT_NE(std::string(err.what()).find("scenes/scene0.json: /objects/1/components/1/key: no text \"BUTTON_NOPE\""),
              std::string::npos)
        << err.what();
  }
}

TEST_F(GameManagerTest, ALabelShowsItsTextInTheLoadedLanguageEachTimeItIsShown) {
  content.AddScene(ManagerScene(R"("saveFileName": "save.dat")",
                                R"({"name": "Label", "active": false, "components": [{"type": "Text"},
                                    {"type": "LocalizedText", "key": "BUTTON_BACK"}]})"));
  for (auto [lang, shown] : {std::pair{"de", "Zurück"}, std::pair{"fr", "Retour"}, std::pair{"en", "Back"}}) {
    SCOPED_TRACE(lang);
    engine.reset();
    // The new engine goes into the fixture's member after the old one is reset, so two engines do
    // not exist at once and the language is chosen afresh.
    engine = std::make_unique<Engine>();
    engine->application.languageOverride = lang;
    engine->application.dataDirectoryOverride = data.str();
    engine->content.Load(content.str());
    engine->scenes.LoadSceneNow(0);
    GameObject* label = nullptr;
    for (const auto& o : engine->world.objects())
      if (o->name == "Label") label = o.get();
    ASSERT_NE(label, nullptr);
    // The label is still inactive here. Overwriting its text first proves that the expected string
    // is written by the activation and was not left over from loading.
    label->GetComponent<Text>()->text = "stale";
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<Text>()->text, shown);
  }
}

// Works on a bare LocaleManager without an engine. The library holds plain pointers to the
// templates, so a, b and d are declared first and outlive it.
TEST(LocaleManager, FirstListedTemplateWinsAndEmptyListUsesTheDefault) {
  LanguageTemplate a, b, d;
  a.name = "a";
  b.name = "b";
  d.name = "d";
  a.language = b.language = SystemLanguage::German;
  auto lib = std::make_shared<LanguageLibrary>();
  lib->defaultTemplate = &d;
  lib->languages = {&a, &b};
  LocaleManager m;
  m.languageLibrary = lib;
  m.systemLanguage = SystemLanguage::German;
  // Both a and b claim German, so the order of the list decides.
  EXPECT_EQ(m.LoadLanguage(), &a);
  m.systemLanguage = SystemLanguage::Dutch;
  EXPECT_EQ(m.LoadLanguage(), &d);
  // The manager shares this library through the shared_ptr, so clearing the list here changes what
  // its next LoadLanguage sees. German matched a moment ago and now has to fall back to d.
  lib->languages.clear();
  m.systemLanguage = SystemLanguage::German;
  EXPECT_EQ(m.LoadLanguage(), &d);
}

}  // namespace
}  // namespace vornik
