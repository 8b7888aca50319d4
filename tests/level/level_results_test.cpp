// The end of a level: the count-up with stars, coins and the stored best result.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_data_manager.h"
#include "core/locale/locale_manager.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/level_fixture.h"

namespace vornik {
namespace {

using testing::LevelPlan;

// One row of the count-up table: what the level is given (score, reference score, stored best,
// markers left) and what its end must show and store. shownScore can exceed finalScore plus the
// marker bonus, because the count moves in whole passes and stops at the first total that reaches
// its target.
struct CountCase {
  const char* name;
  int finalScore;
  int scoreMax;
  int savedScore;
  int savedStars;
  int markers;  // left over at the win, 5000 points each
  int shownScore;
  int stars;
  bool newRecord;
  int coins;
  std::vector<std::string> pops;
};

// GoogleTest finds this overload through the namespace of CountCase, so a failing case prints its
// name rather than the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// The plain TEST_F tests below share this fixture for its level helpers. They have no parameter,
// so they must not call GetParam().
class CountScoreTest : public ::testing::TestWithParam<CountCase>, protected testing::LevelFixture {};

// Writes the stored best, loads the level, lets it win by itself, then compares the "result"
// event, the win panel and the stored data with the row.
TEST_P(CountScoreTest, CountsStarsCoinsAndStoresOnlyANewRecord) {
  const CountCase& c = GetParam();
  LevelPlan plan;
  plan.markers = c.markers;
  plan.scoreMax = c.scoreMax;
  Build(plan);  // no enemies: the level is won when its entry ends
  Launch();
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  // The stored best goes in after Launch() has made the manager and before the level scene loads,
  // so the level starts with it as the score to beat.
  data.liveData.seasons[0].levels[0].score = c.savedScore;
  data.liveData.seasons[0].levels[0].starCount = c.savedStars;
  engine->scenes.LoadSceneNow(1);
  LevelManager& level = *FindWithTag("LevelManager")->GetComponent<LevelManager>();
  // UpdateScore adds to the running score, which is 0 here, so one call sets the whole score
  // earned in play.
  level.UpdateScore(c.finalScore);
  // The markers are not charged: the win comes at the end of the entry, before Awaiting.
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 60));
  auto result = EventsNamed("result")[0];
  EXPECT_EQ(result["outcome"], "win");
  EXPECT_EQ(result["score"], c.shownScore);
  EXPECT_EQ(result["stars"], c.stars);
  EXPECT_EQ(result["newRecord"], c.newRecord);
  EXPECT_EQ(result["coins"], c.coins);

  auto* winAnimator = engine->world.Find("UI/Win")->GetComponent<Animator>();
  std::vector<std::string> pops;
  // Keeps just the triggers that begin with "pop", in the order sent. This checks the order of the
  // stars as well as their number.
  for (auto& t : winAnimator->sentTriggers())
    if (t.rfind("pop", 0) == 0) pops.push_back(t);
  EXPECT_EQ(pops, c.pops);
  EXPECT_EQ(winAnimator->sentTriggers().back(), "resultfadein");

  const LanguageTemplate& texts = *GameManager::Instance()->LocaleManager->loadedLanguage;
  auto text = [&](const char* path) { return engine->world.Find(path)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("UI/Win/Score"), texts.SCORE_TEXT + std::to_string(c.shownScore));
  if (c.newRecord) EXPECT_EQ(text("UI/Win/High"), texts.NEWHIGHSCORE_TEXT + std::to_string(c.shownScore));
  else EXPECT_EQ(text("UI/Win/High"), texts.HIGHSCORE_TEXT + std::to_string(c.savedScore));
  // The coin line depends on the stars alone: with 2 stars against 0 stored it reads 200, and with
  // 3 against 3 it stays disabled. The no-record row expects the line too, though its coins are 0.
  bool coinLine = c.stars > c.savedStars;
  EXPECT_EQ(engine->world.Find("UI/Win/Coins")->GetComponent<Text>()->enabled(), coinLine);
  if (coinLine) {
    EXPECT_EQ(text("UI/Win/Coins"), "You've earned " + std::to_string((c.stars - c.savedStars) * 100));
  }

  const Level& stored = data.liveData.seasons[0].levels[0];
  EXPECT_EQ(stored.score, c.newRecord ? c.shownScore : c.savedScore);
  // The balance equals the coins of this one win, which holds only while the launched game starts
  // with none.
  EXPECT_FLOAT_EQ(data.liveData.coins, static_cast<float>(c.coins));
  EXPECT_EQ(data.liveData.seasons[0].levels[1].isLocked, !c.newRecord) << "the next level unlocks with a record";
  EXPECT_EQ(EventsNamed("save").size(), c.newRecord ? 1u : 0u);
  EXPECT_TRUE(engine->world.Find("UI/Win/Menu")->GetComponent<Button>()->interactable);
  EXPECT_TRUE(engine->world.Find("UI/Win/Next")->GetComponent<Button>()->interactable);
}

// These rows count in steps of 250: 1100 ends at 1250, 600 at 750 and 900 at 1000, while 250 is
// already on a step. A pass gives at most one star, so 250 against a reference of 100 earns one. A
// reference of 0 gives a star on each of the passes 250, 500 and 750. Three markers add 3 * 5000 =
// 15000, half of 30000, for one star. The names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountScoreTest,
    ::testing::Values(
        CountCase{"TwoStarsAtEleventHundredOfTwoThousand", 1100, 2000, 0, 0, 0, 1250, 2, true, 200, {"pop1", "pop2"}},
        CountCase{"OnePassGivesOneStarOnly", 250, 100, 0, 0, 0, 250, 1, true, 100, {"pop1"}},
        CountCase{"ReferenceZeroGivesAStarPerPass", 600, 0, 0, 0, 0, 750, 3, true, 300, {"pop1", "pop2", "pop3"}},
        CountCase{"NoRecordStoresNothing", 900, 1000, 5000, 0, 0, 1000, 3, false, 0, {"pop1", "pop2", "pop3"}},
        CountCase{"RecordWithoutNewStarsAddsNoCoins", 900, 1000, 500, 3, 0, 1000, 3, true, 0, {"pop1", "pop2", "pop3"}},
        CountCase{"ThreeMarkersLeftAddFifteenThousand", 0, 30000, 0, 0, 3, 15000, 1, true, 100, {"pop1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap during the count-up finishes it at once, and the level ends exactly as when the
// count runs to its end: the same result, panel lines, stars, coins, stored best,
// unlocked level and save file; only sooner.
TEST_F(CountScoreTest, ATapDuringTheCountFinishesItAtOnceWithTheResultOfItsNaturalEnd) {
  // All three plays count to 19000 of 20000, long enough for a tap to land midway. The saved score
  // decides whether it is a record (40000 is not beaten, 5000 is), and the saved stars whether
  // coins are due.
  struct Case {
    const char* name;
    int finalScore, savedScore, savedStars;
  } cases[] = {{"a record with new stars", 19000, 0, 0},
               {"no record", 19000, 40000, 1},
               {"a record without new stars", 19000, 5000, 3}};
  // What a finished level leaves behind, so that two runs can be compared field by field. The two
  // frame numbers are kept apart because they are meant to differ.
  struct Ending {
    nlohmann::ordered_json result;
    std::vector<std::string> lines;
    int storedScore = 0, storedStars = 0;
    float coins = 0;
    bool nextUnlocked = false, buttons = false;
    std::string save;
    long long tapFrame = -1, resultFrame = -1;
  };
  // Plays one case from an empty data folder to its result, with or without a tap. It uses EXPECT
  // throughout, since the ASSERT macros return without a value and cannot be used in a lambda that
  // returns an Ending.
  auto play = [&](const Case& c, bool tap) {
    // Without this the second run would start from the save file of the first, and its score would
    // no longer be a new record.
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    // Events of the previous run would satisfy the wait for "result" at once and be read as this
    // run's.
    events.clear();
    LevelPlan plan;
    plan.markers = 0;
    plan.scoreMax = 20000;
    Build(plan);
    Launch();
    GameDataManager& store = *GameManager::Instance()->GameDataManager;
    store.liveData.seasons[0].levels[0].score = c.savedScore;
    store.liveData.seasons[0].levels[0].starCount = c.savedStars;
    engine->scenes.LoadSceneNow(1);
    FindWithTag("LevelManager")->GetComponent<LevelManager>()->UpdateScore(c.finalScore);
    Ending e;
    EXPECT_TRUE(RunUntil([&] { return engine->world.Find("UI/Win") != nullptr; }, 60 * 10));
    Frames(3);  // a few passes of the count are shown
    if (tap) {
      Down();
      Frames(1);
      Up();
      // Read after the frame that handled the press and before another one runs, so it is the
      // latest frame in which the count may finish.
      e.tapFrame = engine->time.frameCount();
    }
    EXPECT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 10));
    e.result = EventsNamed("result")[0];
    // Taken before the erase below, which removes the frame from the event so that the rest can be
    // compared as a whole.
    e.resultFrame = e.result["frame"];
    e.result.erase("frame");  // when differs, by design; what does not
    e.result.erase("time");
    for (const char* path : {"UI/Win/Result", "UI/Win/Score", "UI/Win/High", "UI/Win/Coins"})
      e.lines.push_back(engine->world.Find(path)->GetComponent<Text>()->text);
    e.storedScore = store.liveData.seasons[0].levels[0].score;
    e.storedStars = store.liveData.seasons[0].levels[0].starCount;
    e.coins = store.liveData.coins;
    e.nextUnlocked = !store.liveData.seasons[0].levels[1].isLocked;
    e.buttons = engine->world.Find("UI/Win/Next")->GetComponent<Button>()->interactable;
    // A run without a record writes no file. The text then stays empty in both runs, and the
    // comparison still holds.
    if (std::filesystem::exists(data.path() / "save.dat")) e.save = testing::ReadText(data.path() / "save.dat");
    return e;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ending natural = play(c, false);
    const Ending tapped = play(c, true);
    EXPECT_EQ(tapped.result, natural.result);
    EXPECT_EQ(tapped.lines, natural.lines);
    EXPECT_EQ(tapped.storedScore, natural.storedScore);
    EXPECT_EQ(tapped.storedStars, natural.storedStars);
    EXPECT_FLOAT_EQ(tapped.coins, natural.coins);
    EXPECT_EQ(tapped.nextUnlocked, natural.nextUnlocked);
    EXPECT_TRUE(tapped.buttons && natural.buttons);
    EXPECT_EQ(tapped.save, natural.save);
    EXPECT_LE(tapped.resultFrame, tapped.tapFrame) << "finished in the frame of the tap";
    EXPECT_GT(natural.resultFrame - tapped.resultFrame, 60) << "the natural count runs on for over a second";
  }
}

// The best score shown during play follows a new record at once, and only a record.
TEST_F(CountScoreTest, TheBestScoreLineFollowsANewRecordAsItIsMade) {
  LevelPlan plan;
  // The enemy keeps the level from being won at the end of its entry, so the score can be changed
  // while play goes on.
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  Launch();
  GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[0].score = 1000;
  engine->scenes.LoadSceneNow(1);
  LevelManager& level = *FindWithTag("LevelManager")->GetComponent<LevelManager>();
  Frames(1);
  const LanguageTemplate& texts = *GameManager::Instance()->LocaleManager->loadedLanguage;
  auto hud = [&] { return engine->world.Find("UI/High")->GetComponent<Text>()->text; };
  EXPECT_EQ(hud(), texts.HIGHSCORE_TEXT + "1000");
  level.UpdateScore(600);
  EXPECT_EQ(hud(), texts.HIGHSCORE_TEXT + "1000") << "below the stored best";
  // Adds to the 600 before it: 1250 passes the stored 1000, and the line follows within the call,
  // with no frame in between.
  level.UpdateScore(650);
  EXPECT_EQ(hud(), texts.HIGHSCORE_TEXT + "1250");
  EXPECT_EQ(level.highScore, 1000) << "the stored best stays what the result compares against";
}

TEST_F(CountScoreTest, TheLastLevelOfASeasonKeepsNextDisabled) {
  LevelPlan plan;
  plan.markers = 0;
  // With a single level in the season there is no next one to open. Reload is checked as well, to
  // show that the panel did enable its buttons and Next was left out.
  plan.levelsInSeason = 1;
  Build(plan);
  Enter().UpdateScore(1000);
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 30));
  EXPECT_FALSE(engine->world.Find("UI/Win/Next")->GetComponent<Button>()->interactable);
  EXPECT_TRUE(engine->world.Find("UI/Win/Reload")->GetComponent<Button>()->interactable);
}

TEST_F(CountScoreTest, AnEnemyDestroyedWithoutBreakingCountsAsGone) {
  LevelPlan plan;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  LevelManager& level = Enter();
  Frames(10);
  engine->world.Destroy(engine->world.Find("Enemy"));  // as when its parent goes
  Frames(1);
  // Makes sure the case is really met: the list still has its entry though the object is gone, so
  // the win cannot come from an empty list.
  ASSERT_EQ(level.enemies.size(), 1u) << "still listed";
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 30));
  EXPECT_EQ(EventsNamed("result")[0]["outcome"], "win");
}

TEST_F(CountScoreTest, ALevelWithEnemiesButNoMarkersIsLostAtTheEndOfItsEntry) {
  LevelPlan plan;
  plan.markers = 0;
  plan.pieces = {{"Enemy", "Enemies", 4, 0.5f}};
  Build(plan);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 5));
  EXPECT_EQ(EventsNamed("result")[0]["outcome"], "lose");
  // At 60 frames a second the 0.5 s are 30 frames, which puts the end of the entry near frame 121.
  // Changing the length of the entry or of this delay moves the number.
  EXPECT_EQ(engine->time.frameCount(), 151) << "decided 0.5 s after the entry";
}

// The headline follows the stars; the ace line needs a single marker used and a count
// that goes on past the third star.
struct HeadlineCase {
  const char* name;
  int finalScore;
  int shotsTaken;
  // A pointer to the member, not the text itself: the table is built before any game has loaded a
  // language, so the test looks the text up afterwards with texts.*c.headline.
  std::string LanguageTemplate::*headline;
};

void PrintTo(const HeadlineCase& c, std::ostream* os) { *os << c.name; }

class HeadlineTest : public ::testing::TestWithParam<HeadlineCase>, protected testing::LevelFixture {};

TEST_P(HeadlineTest, ShowsTheLineOfTheLastStarOrTheAce) {
  const HeadlineCase& c = GetParam();
  LevelPlan plan;
  // No markers means no bonus, so the count ends on finalScore itself.
  plan.markers = 0;
  plan.scoreMax = 1000;
  Build(plan);
  LevelManager& level = Enter();
  level.UpdateScore(c.finalScore);
  // Set by hand, as no shot is fired in this test.
  level.shotsTaken = c.shotsTaken;
  ASSERT_TRUE(RunUntil([&] { return !EventsNamed("result").empty(); }, 60 * 30));
  const LanguageTemplate& texts = *GameManager::Instance()->LocaleManager->loadedLanguage;
  EXPECT_EQ(engine->world.Find("UI/Win/Result")->GetComponent<Text>()->text, texts.*c.headline);
}

// Against a reference of 1000 the third star falls on the pass that reaches 1000. A score of 1250
// leaves one more pass, which the ace needs along with a single shot; 1000 ends on the star and
// stays excellent. A score of 750 stops at two stars, and 250 comes before the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlineTest,
    ::testing::Values(HeadlineCase{"OneMarkerPastTheThirdStarIsAnAce", 1250, 1, &LanguageTemplate::WINSCREEN_ACE_TEXT},
                      HeadlineCase{"TwoMarkersPastTheThirdStarIsExcellent", 1250, 2,
                                   &LanguageTemplate::WINSCREEN_EXCELLENT_TEXT},
                      HeadlineCase{"OneMarkerEndingOnTheThirdStarIsExcellent", 1000, 1,
                                   &LanguageTemplate::WINSCREEN_EXCELLENT_TEXT},
                      HeadlineCase{"TwoStarsIsGoodJob", 750, 1, &LanguageTemplate::WINSCREEN_GOODJOB_TEXT},
                      HeadlineCase{"NoStarIsLevelCleared", 250, 1, &LanguageTemplate::WINSCREEN_LEVELCLEARED_TEXT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik
