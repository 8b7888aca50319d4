// Progress in the save file and the six preferences, across launches.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/progress/progress_file.h"
#include "engine/io/files.h"
#include "engine/prefs/player_prefs.h"
#include "support/game_fixture.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;

const char* kCatalogue = R"("saveFileName": "save.dat", "liveData": {"coins": 5, "seasons": [
  {"seasonName": "Tutorial", "levels": [{"buildIndex": 1, "isLocked": false, "scoreMax": 100}]},
  {"seasonName": "One", "levels": [{"buildIndex": 2, "isLocked": false, "scoreMax": 300},
                                   {"buildIndex": 3, "isLocked": true, "scoreMax": 400}]}]})";

class GameDataTest : public ::testing::Test, protected testing::GameFixture {
 protected:
  void SetUp() override { content.AddScene(ManagerScene(kCatalogue)); }
  GameDataManager& Data() { return *GameManager::Instance()->GameDataManager; }
  fs::path SavePath() const { return data.path() / "save.dat"; }
  std::vector<std::string> Logs() const {
    std::vector<std::string> out;
    for (auto& e : EventsNamed("log")) out.push_back(e["text"]);
    return out;
  }
};

TEST_F(GameDataTest, FirstLaunchUsesTheAuthoredCatalogueAndDefaults) {
  Launch();
  EXPECT_FLOAT_EQ(Data().liveData.coins, 5);
  ASSERT_EQ(Data().liveData.seasons.size(), 2u);
  EXPECT_TRUE(Data().liveData.seasons[1].levels[1].isLocked);
  EXPECT_EQ(Data().autoAim, 0);
  EXPECT_EQ(Data().muteSound, 0);
  EXPECT_FLOAT_EQ(Data().micSensPref, 60.0f);
  EXPECT_EQ(Data().rateCompleted, 0);
  EXPECT_TRUE(Logs().empty()) << "a missing file is not reported";
}

TEST_F(GameDataTest, SavedProgressComesBackButSeasonZeroAndDesignValuesDoNot) {
  Launch();
  GameData& live = Data().liveData;
  live.coins = 12.5f;
  live.seasons[0].levels[0].score = 99;
  live.seasons[1].levels[0].score = 250;
  live.seasons[1].levels[0].starCount = 2;
  live.seasons[1].levels[1].isLocked = false;
  Data().SaveFile();
  auto saves = EventsNamed("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["path"], SavePath().string());
  EXPECT_EQ(saves[0]["bytes"], fs::file_size(SavePath()));

  // The designer raises a reference score before the next launch.
  content.AddScene("{}");  // (keeps the build list valid; scene 0 is rewritten below)
  content.Write("scenes/scene0.json", ManagerScene(std::string(kCatalogue).replace(
                                          std::string(kCatalogue).find("300"), 3, "333")));
  Launch();
  const GameData& back = Data().liveData;
  EXPECT_FLOAT_EQ(back.coins, 12.5f);
  EXPECT_EQ(back.seasons[0].levels[0].score, 0) << "season 0 keeps its authored values";
  EXPECT_EQ(back.seasons[1].levels[0].score, 250);
  EXPECT_EQ(back.seasons[1].levels[0].starCount, 2);
  EXPECT_FALSE(back.seasons[1].levels[1].isLocked);
  EXPECT_EQ(back.seasons[1].levels[0].scoreMax, 333) << "design values come from the scene";
}

TEST_F(GameDataTest, ADamagedSaveFileIsKeptAsideAndTheGameGoesOn) {
  fs::create_directories(data.path());
  std::ofstream(SavePath(), std::ios::binary) << "this is not a save file";
  Launch();
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FLOAT_EQ(Data().liveData.coins, 5) << "authored values";
  EXPECT_FALSE(fs::exists(SavePath())) << "renamed aside";
  int kept = 0;
  for (auto& f : fs::directory_iterator(data.path()))
    if (f.path().filename().string().rfind("save.dat.damaged-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_NE(Logs()[0].find("Save file not loaded: "), std::string::npos);
  EXPECT_NE(Logs()[0].find("offset"), std::string::npos) << Logs()[0];
  Data().SaveFile();  // the next save writes a fresh file next to the kept one
  EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(GameDataTest, PreferencesRoundTripAndUnsavedChangesAreLost) {
  Launch();
  Data().autoAim = 1;
  Data().muteSound = 1;
  Data().micSensPref = 42.5f;
  Data().SavePrefs();
  EXPECT_EQ(EventsNamed("prefs").size(), 1u);
  Data().rateCompleted = 1;  // set in memory only, as the rating dialog does
  Launch();
  EXPECT_EQ(Data().autoAim, 1);
  EXPECT_EQ(Data().muteSound, 1);
  EXPECT_EQ(Data().muteMusic, 0);
  EXPECT_FLOAT_EQ(Data().micSensPref, 42.5f);
  EXPECT_EQ(Data().rateCompleted, 0) << "lost without a SavePrefs";
  const PreferenceStore& store = engine->GetSubsystem<PlayerPrefs>()->store();
  for (const char* key : {"autoAim", "muteSound", "muteMusic", "disableEffects", "micSensPref", "rateCompleted"})
    EXPECT_TRUE(store.HasKey(key)) << key << ": every key is stored, also the unchanged ones";
}

TEST_F(GameDataTest, ADamagedPreferenceFileIsKeptAsideAndDefaultsAreUsed) {
  fs::create_directories(data.path());
  std::ofstream(data.path() / "preferences.txt") << "garbage\n";
  Launch();
  EXPECT_FLOAT_EQ(Data().micSensPref, 60.0f);
  ASSERT_FALSE(Logs().empty());
  EXPECT_NE(Logs()[0].find("preferences.txt"), std::string::npos) << Logs()[0];
  bool kept = false;
  for (auto& f : fs::directory_iterator(data.path()))
    kept |= f.path().filename().string().rfind("preferences.txt.damaged-", 0) == 0;
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace vornik
