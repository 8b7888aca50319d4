#include "core/progress/merge_progress.h"

#include <gtest/gtest.h>

#include "core/progress/catalogue.h"

namespace vornik {
namespace {

// Stored progress as a save file would hold it: the same catalogue with progress in
// every level, and design values that differ from the authored ones (an older game
// version), which must never come back.
GameData Stored(std::vector<std::size_t> levelCounts) {
  // 412.5 and 3.25 have exact binary forms, so the tests can compare the floats with EXPECT_EQ.
  GameData stored;
  stored.coins = 412.5f;
  stored.marshmellows = 3.25f;
  for (std::size_t s = 0; s < levelCounts.size(); ++s) {
    Season season{"old name " + std::to_string(s), {}};
    for (std::size_t j = 0; j < levelCounts[s]; ++j) {
      // Build indices from 900 up cannot be mistaken for the catalogue's 2 to 25, and the scores
      // tell levels apart: season 2, level 3 gets 204.
      season.levels.push_back(Level{
          .buildIndex = 900 + int(j),
          .isLocked = false,
          .scoreMax = 1,
          .score = 100 * int(s) + int(j) + 1,
          .starCount = int(j % 3) + 1,
      });
    }
    stored.seasons.push_back(season);
  }
  return stored;
}

// Expected state of one live level after the merge.
void ExpectLevel(const Level& live, const Level& authored, const Level* stored) {
  EXPECT_EQ(live.buildIndex, authored.buildIndex);
  EXPECT_EQ(live.scoreMax, authored.scoreMax);
  // A null stored level means that no progress applies, so the authored lock, score and stars must
  // still be there.
  const Level& progress = stored ? *stored : authored;
  EXPECT_EQ(live.isLocked, progress.isLocked);
  EXPECT_EQ(live.score, progress.score);
  EXPECT_EQ(live.starCount, progress.starCount);
}

TEST(MergeProgress, TakesProgressFromSeasonOneOnAndKeepsTheCatalogueDesign) {
  struct Case {
    const char* name;
    std::vector<std::size_t> storedLevels;  // level count of each stored season
  };
  const Case cases[] = {
      {"same shape", {4, 4, 4}},
      {"stored season has fewer levels", {4, 2, 4}},
      {"stored season has more levels", {4, 6, 9}},
      {"fewer stored seasons", {4, 4}},
      {"only season 0 stored", {4}},
      {"no stored seasons", {}},
      {"more stored seasons", {4, 4, 4, 4}},
  };
  const GameData authored = test::SampleCatalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameData stored = Stored(c.storedLevels);
    GameData live = authored;
    MergeProgress(live, stored);

    EXPECT_EQ(live.coins, 412.5f);
    EXPECT_EQ(live.marshmellows, 3.25f);
    ASSERT_EQ(live.seasons.size(), authored.seasons.size());
    for (std::size_t s = 0; s < live.seasons.size(); ++s) {
      SCOPED_TRACE("season " + std::to_string(s));
      EXPECT_EQ(live.seasons[s].seasonName, authored.seasons[s].seasonName);
      ASSERT_EQ(live.seasons[s].levels.size(), authored.seasons[s].levels.size());
      // Season 0 is left out even when the save has it. With stored counts {4, 2, 4}, season 1
      // takes levels 0 and 1 from the save and keeps levels 2 and 3 as authored; with {4, 6, 9}
      // the surplus stored levels are ignored.
      const bool merged = s >= 1 && s < stored.seasons.size();
      for (std::size_t j = 0; j < live.seasons[s].levels.size(); ++j) {
        const Level* from =
            merged && j < stored.seasons[s].levels.size() ? &stored.seasons[s].levels[j] : nullptr;
        ExpectLevel(live.seasons[s].levels[j], authored.seasons[s].levels[j], from);
      }
    }
  }
}

// Two stored seasons meet a catalogue with none: the merge must not create seasons.
TEST(MergeProgress, EmptyCatalogueTakesOnlyTheCurrencies) {
  GameData live;
  MergeProgress(live, Stored({4, 4}));
  EXPECT_EQ(live.coins, 412.5f);
  EXPECT_TRUE(live.seasons.empty());
}

// Two games on one data folder: each folds in what the other saved before it saves.
TEST(MergeStoredProgress, EachLevelKeepsTheBetterResultAndBothGamesCoinsLand) {
  GameData base;
  base.coins = 1000;
  base.marshmellows = 2;
  base.seasons = {{"Tutorial", {{1, false, 100, 0, 0}}},
                  {"One", {{2, false, 300, 0, 0}, {3, true, 400, 0, 0}, {4, true, 500, 0, 0}}}};
  Currencies synced{base.coins, base.marshmellows};

  // The other game won levels 0 and 1 and saved: +500 coins.
  GameData stored = base;
  stored.coins = 1500;
  stored.seasons[0].levels[0] = {1, false, 100, 90, 3};  // season 0 is never taken back
  stored.seasons[1].levels[0] = {2, false, 300, 200, 2};
  stored.seasons[1].levels[1] = {3, false, 400, 390, 3};
  stored.seasons[1].levels[2].isLocked = false;
  stored.seasons[1].levels.push_back({5, false, 1, 1, 1});  // a level this game lacks

  // This game won level 0 better (+300) and nothing else.
  GameData live = base;
  live.coins = 1300;
  live.seasons[1].levels[0] = {2, false, 300, 290, 3};
  live.seasons[1].levels[1].isLocked = false;

  MergeStoredProgress(live, stored, synced);
  EXPECT_FLOAT_EQ(live.coins, 1800);
  EXPECT_FLOAT_EQ(live.marshmellows, 2);
  EXPECT_FLOAT_EQ(synced.coins, 1500) << "what this game earned is now in live alone";
  EXPECT_EQ(live.seasons[0].levels[0], base.seasons[0].levels[0]);
  EXPECT_EQ(live.seasons[1].levels[0], (Level{2, false, 300, 290, 3}));
  EXPECT_EQ(live.seasons[1].levels[1], (Level{3, false, 400, 390, 3}));
  EXPECT_FALSE(live.seasons[1].levels[2].isLocked);
  EXPECT_EQ(live.seasons[1].levels.size(), 3u);

  // A merge with the game's own last save changes nothing.
  GameData again = live;
  synced = {live.coins, live.marshmellows};
  MergeStoredProgress(again, live, synced);
  EXPECT_EQ(again, live);
}

}  // namespace
}  // namespace vornik
