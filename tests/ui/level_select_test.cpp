// The level-select grid: what a showing of the panel does to the buttons and labels
// for a given stored progress, and what it leaves alone.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"

namespace vornik {
namespace {

using testing::CatalogueLevel;
using testing::MenuFixture;

/// What a button shows: the scene's locked look, or a playable level.
struct Look {
  bool locked;
  int buildIndex;
  int levelId;
  std::string sprite;
  bool numberShown;
  std::string number;
  int starsShown;
};

Look LookOf(const LevelButton& b) {
  int stars = 0;
  for (const auto& s : b.stars) stars += s->activeSelf() ? 1 : 0;
  return {b.isLocked, b.buildIndex, b.levelId, b.image->sprite.name(), b.levelText->enabled(), b.levelText->text, stars};
}

void ExpectLook(const LevelButton& b, const Look& want) {
  Look got = LookOf(b);
  EXPECT_EQ(got.locked, want.locked);
  EXPECT_EQ(got.buildIndex, want.buildIndex);
  EXPECT_EQ(got.levelId, want.levelId);
  EXPECT_EQ(got.sprite, want.sprite);
  EXPECT_EQ(got.numberShown, want.numberShown);
  EXPECT_EQ(got.number, want.number);
  EXPECT_EQ(got.starsShown, want.starsShown);
  // Stars come on from the first: never a gap before a shown star.
  for (size_t s = 1; s < b.stars.size(); ++s)
    if (b.stars[s]->activeSelf()) {
      EXPECT_TRUE(b.stars[s - 1]->activeSelf()) << "star " << s;
    }
}

const Look kSceneLook{true, 99, 0, "ui_lock", false, "?", 0};

TEST(LevelSelectTest, NoUnlockedLevelShowsTheTotalAndChangesNoButton) {
  MenuFixture f;
  f.LaunchMenu(std::vector<CatalogueLevel>(8), 8);
  f.ShowLevelSelect();
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Stars")->text, "0 / 24");
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Coins")->text, "0");
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    ExpectLook(*f.Button(i), kSceneLook);
  }
}

TEST(LevelSelectTest, UnlockedLevelsBecomePlayableWithTheirNumberAndStars) {
  // Ten levels, so that the tenth button's number has two digits.
  std::vector<CatalogueLevel> levels(10);
  levels[0] = {false, 3, 2};
  levels[1] = {false, 2, 3};
  levels[2] = {false, 0, 4};  // playable, but not won yet
  levels[9] = {false, 1, 11};
  MenuFixture f;
  f.LaunchMenu(levels, 10, 125);
  f.ShowLevelSelect();
  ExpectLook(*f.Button(0), {false, 2, 0, "ui_button_green", true, "1", 3});
  ExpectLook(*f.Button(1), {false, 3, 1, "ui_button_green", true, "2", 2});
  ExpectLook(*f.Button(2), {false, 4, 2, "ui_button_green", true, "3", 0});
  for (int i = 3; i < 9; ++i) ExpectLook(*f.Button(i), kSceneLook);
  ExpectLook(*f.Button(9), {false, 11, 9, "ui_button_green", true, "10", 1});
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Stars")->text, "6 / 30");
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Coins")->text, "125");
}

TEST(LevelSelectTest, CoinsPrintInTheGeneralNumberFormatButNeverInExponents) {
  const std::pair<float, const char*> cases[] = {{0, "0"},           {50, "50"},          {12.5f, "12.5"},
                                                 {999999, "999999"}, {1e6f, "1000000"},   {1234567, "1234567"},
                                                 {123456.5f, "123456.5"}, {2.5e7f, "25000000"}};
  for (auto [coins, shown] : cases) {
    SCOPED_TRACE(shown);
    MenuFixture f;
    f.LaunchMenu(std::vector<CatalogueLevel>(2), 2, coins);
    f.ShowLevelSelect();
    EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Coins")->text, shown);
  }
}

TEST(LevelSelectTest, AGridWithFewerButtonsThanLevelsShowsThoseButtonsAndCountsEveryLevel) {
  std::vector<CatalogueLevel> levels(5, CatalogueLevel{false, 1, 2});
  MenuFixture f;
  f.LaunchMenu(levels, 3);
  f.ShowLevelSelect();
  for (int i = 0; i < 3; ++i) ExpectLook(*f.Button(i), {false, 2, i, "ui_button_green", true, std::to_string(i + 1), 1});
  // Stars of levels without a button are not collected here; the possible total is the season's.
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Stars")->text, "3 / 15");
  EXPECT_EQ(f.Find("Canvas/LevelSelect")->GetComponent<LevelSelect>()->levelButtons().size(), 5u);
}

TEST(LevelSelectTest, EveryShowingReadsTheProgressAgainAndOnlyUnlocks) {
  std::vector<CatalogueLevel> levels(3);
  levels[0] = {false, 1, 2};
  MenuFixture f;
  f.LaunchMenu(levels, 3);
  f.ShowLevelSelect();
  ExpectLook(*f.Button(1), kSceneLook);

  // Results stored while the panel is hidden show at the next showing.
  f.Find("Canvas/LevelSelect")->SetActive(false);
  GameData& progress = GameManager::Instance()->GameDataManager->liveData;
  progress.seasons[1].levels[0] = {2, true, 1000, 0, 0};  // a record can never lock again: the button stays
  progress.seasons[1].levels[1] = {3, false, 1000, 900, 3};
  progress.coins = 30;
  f.ShowLevelSelect();
  ExpectLook(*f.Button(0), {false, 2, 0, "ui_button_green", true, "1", 1});
  ExpectLook(*f.Button(1), {false, 3, 1, "ui_button_green", true, "2", 3});
  ExpectLook(*f.Button(2), kSceneLook);
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Stars")->text, "3 / 9");
  EXPECT_EQ(f.Get<Text>("Canvas/LevelSelect/Coins")->text, "30");
}

}  // namespace
}  // namespace vornik
