// Progress in the save file and the six preferences, across launches.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "core/progress/progress_file.h"
#include "engine/core/notice.h"
#include "engine/io/files.h"
#include "engine/prefs/player_prefs.h"
#include "support/game_fixture.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;

// A list of JSON members without outer braces, which ManagerScene() builds into the scene. Score
// and starCount are left out, so they start at 0. The text "300" occurs in it once, which a later
// test relies on when it replaces that value.
const char* kCatalogue = R"("saveFileName": "save.dat", "liveData": {"coins": 5, "seasons": [
  {"seasonName": "Tutorial", "levels": [{"buildIndex": 1, "isLocked": false, "scoreMax": 100}]},
  {"seasonName": "One", "levels": [{"buildIndex": 2, "isLocked": false, "scoreMax": 300},
                                   {"buildIndex": 3, "isLocked": true, "scoreMax": 400}]}]})";

// The data folder outlives a Launch(), so a second Launch() in one test stands for the next start
// of the game on the same files. Files written before the first Launch() are what that start
// finds.
class GameDataTest : public ::testing::Test, protected testing::GameFixture {
 protected:
  void SetUp() override { content.AddScene(ManagerScene(kCatalogue)); }
  // Looks the manager up on each call, so it follows the latest Launch(). It dereferences the
  // instance unchecked, so a test must call Launch() before it.
  GameDataManager& Data() { return *GameManager::Instance()->GameDataManager; }
  fs::path SavePath() const { return data.path() / "save.dat"; }
  // Rebuilt from the recorded events on each call, in their order. Index 0 is therefore the first
  // log since the events were last cleared, not since the last Launch().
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
  EXPECT_EQ(Data().voiceControl, 0);
  EXPECT_EQ(Data().aimGuide, 1) << "the aim guide is on until the player turns it off";
  EXPECT_TRUE(Logs().empty()) << "a missing file is not reported";
}

TEST_F(GameDataTest, SavedProgressComesBackButSeasonZeroAndDesignValuesDoNot) {
  Launch();
  GameData& live = Data().liveData;
  live.coins = 12.5f;
  // Season 0 gets a score on purpose: the merge starts at season 1, so this 99 must be gone after
  // the next launch while season 1's 250 stays.
  live.seasons[0].levels[0].score = 99;
  live.seasons[1].levels[0].score = 250;
  live.seasons[1].levels[0].starCount = 2;
  live.seasons[1].levels[1].isLocked = false;
  Data().SaveFile();
  auto saves = EventsNamed("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["path"], SavePath().string());
  // The event must report the size of the file as it is on disk.
  EXPECT_EQ(saves[0]["bytes"], fs::file_size(SavePath()));

  // The designer raises a reference score before the next launch.
  content.AddScene("{}");  // (keeps the build list valid; scene 0 is rewritten below)
  // Turns the scoreMax of the level with buildIndex 2 from 300 into 333. The save still holds 300,
  // so reading 333 after the launch shows that the merge left the design value alone.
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
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before Launch() reads it. The folder is created first because an ofstream does not create
  // one.
  std::ofstream(SavePath(), std::ios::binary) << "this is not a save file";
  Launch();
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FLOAT_EQ(Data().liveData.coins, 5) << "authored values";
  EXPECT_FALSE(fs::exists(SavePath())) << "renamed aside";
  int kept = 0;
  // rfind(prefix, 0) can match only at position 0, so this is a "starts with" test. What follows
  // the prefix in the name is left open.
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
  Data().aimGuide = 0;
  // Everything set above this call is stored; rateCompleted is set after it and so exists only in
  // the running game.
  Data().SavePrefs();
  EXPECT_EQ(EventsNamed("prefs").size(), 1u);
  Data().rateCompleted = 1;  // set in memory only, as the rating dialog does
  Launch();
  EXPECT_EQ(Data().autoAim, 1);
  EXPECT_EQ(Data().muteSound, 1);
  EXPECT_EQ(Data().muteMusic, 0);
  EXPECT_FLOAT_EQ(Data().micSensPref, 42.5f);
  EXPECT_EQ(Data().aimGuide, 0);
  EXPECT_EQ(Data().rateCompleted, 0) << "lost without a SavePrefs";
  // Asks the store itself, since a default read through Data() would look the same whether the key
  // was stored or absent.
  const PreferenceStore& store = engine->GetSubsystem<PlayerPrefs>()->store();
  for (const char* key : {"autoAim", "muteSound", "muteMusic", "disableEffects", "micSensPref", "rateCompleted",
                          "voiceControl", "aimGuide"})
    EXPECT_TRUE(store.HasKey(key)) << key << ": every key is stored, also the unchanged ones";
}

TEST_F(GameDataTest, ADamagedPreferenceFileIsKeptAsideAndDefaultsAreUsed) {
  fs::create_directories(data.path());
  std::ofstream(data.path() / "preferences.txt") << "garbage\n";
  Launch();
  EXPECT_FLOAT_EQ(Data().micSensPref, 60.0f);
  ASSERT_FALSE(Logs().empty());
  // The preferences fault is the first log because the save file is merely missing here, and that
  // is not logged.
  EXPECT_NE(Logs()[0].find("preferences.txt"), std::string::npos) << Logs()[0];
  bool kept = false;
  for (auto& f : fs::directory_iterator(data.path()))
    kept |= f.path().filename().string().rfind("preferences.txt.damaged-", 0) == 0;
  EXPECT_TRUE(kept);
}

// A stored catalogue shaped like kCatalogue's, with progress in season 1.
GameData StoredCatalogue() {
  GameData d;
  d.coins = 40;
  // Level values are in the order buildIndex, isLocked, scoreMax, score, starCount: {2, false,
  // 300, 280, 3} is an unlocked level with 280 points of a reference 300 and 3 stars.
  d.seasons = {{"Tutorial", {{1, false, 100, 0, 0}}}, {"One", {{2, false, 300, 280, 3}, {3, false, 400, 0, 0}}}};
  return d;
}

// Encodes with the game's own writer, so a spoiled value sits in an otherwise well-formed file and
// the range check alone can reject it. A failed ASSERT here returns from this helper only; the
// calling test runs on.
void WriteSave(const fs::path& file, const GameData& data) {
  Result<Bytes> bytes = WriteGameData(data);
  ASSERT_TRUE(bytes);
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(WriteFileAtomic(file, *bytes));
}

// Returns the names that start with "<name>.damaged-", in no set order. The folder must exist, as
// directory_iterator throws otherwise.
std::vector<std::string> KeptAside(const fs::path& folder, const std::string& name) {
  std::vector<std::string> kept;
  for (auto& f : fs::directory_iterator(folder))
    if (f.path().filename().string().rfind(name + ".damaged-", 0) == 0) kept.push_back(f.path().filename());
  return kept;
}

TEST_F(GameDataTest, AValueOutOfItsRangeMakesTheSaveDamagedAndNothingOfItIsTaken) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    // The text expected right after the file's path and ": ". Some cases give only its beginning,
    // as the log is searched for it as a substring.
    const char* fault;
    std::function<void(GameData&)> spoil;
  };
  // Values just outside a limit (4 and -1 stars) stand beside extreme ones. Season 0 is included
  // although its progress is never merged: a bad value there still makes the whole file damaged.
  const Case cases[] = {
      {"seasons[1].levels[0].starCount is 4, expected 0 to 3", [](GameData& d) { d.seasons[1].levels[0].starCount = 4; }},
      {"seasons[1].levels[1].starCount is -1", [](GameData& d) { d.seasons[1].levels[1].starCount = -1; }},
      {"seasons[1].levels[0].score is -5", [](GameData& d) { d.seasons[1].levels[0].score = -5; }},
      {"seasons[0].levels[0].starCount is 2147483647",
       [](GameData& d) { d.seasons[0].levels[0].starCount = INT32_MAX; }},
      {"coins is -1, expected a finite number", [](GameData& d) { d.coins = -1; }},
      {"coins is nan", [nan](GameData& d) { d.coins = nan; }},
      {"marshmellows is inf", [inf](GameData& d) { d.marshmellows = inf; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Removes the file kept aside by the previous case, so that the count of exactly one below
    // belongs to this case.
    fs::remove_all(data.path());
    GameData stored = StoredCatalogue();
    c.spoil(stored);
    WriteSave(SavePath(), stored);
    // Drops the logs of the previous case, for the same reason.
    events.clear();
    Launch();
    const GameData& live = Data().liveData;
    EXPECT_FLOAT_EQ(live.coins, 5) << "authored values";
    // The stored level holds 280 points and, unless spoiled, 3 stars. Zeros here show that sound
    // values next to the bad one were dropped as well.
    EXPECT_EQ(live.seasons[1].levels[0].starCount, 0);
    EXPECT_EQ(live.seasons[1].levels[0].score, 0);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].find(SavePath().string() + ": " + c.fault), std::string::npos) << Logs()[0];
    EXPECT_EQ(KeptAside(data.path(), "save.dat").size(), 1u);
    EXPECT_FALSE(fs::exists(SavePath()));
  }
  // The values the game itself writes at their limits load as they are.
  fs::remove_all(data.path());
  // Covers the accepted ends: 0 coins, 3 stars and the largest 32-bit score. That score is far
  // above the level's scoreMax of 400, so scoreMax is no upper limit for a stored score.
  GameData edge = StoredCatalogue();
  edge.coins = 0;
  edge.seasons[1].levels[1].score = INT32_MAX;
  WriteSave(SavePath(), edge);
  events.clear();
  Launch();
  EXPECT_EQ(Data().liveData.seasons[1].levels[1].score, INT32_MAX);
  EXPECT_EQ(Data().liveData.seasons[1].levels[0].starCount, 3);
  EXPECT_TRUE(Logs().empty());
}

TEST_F(GameDataTest, ASaveBeyondTheSizeLimitIsKeptAsideUnparsed) {
  fs::create_directories(data.path());
  std::ofstream(SavePath(), std::ios::binary) << "x";
  // Grows the file to 1048577 bytes, one past the limit. The content would not parse either, so
  // the check on the message below is what tells the size refusal from a parse error.
  fs::resize_file(SavePath(), kMaxStoredFileBytes + 1);
  Launch();
  EXPECT_FLOAT_EQ(Data().liveData.coins, 5);
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_NE(Logs()[0].find("larger than 1048576 bytes"), std::string::npos) << Logs()[0];
  EXPECT_EQ(KeptAside(data.path(), "save.dat").size(), 1u);
}

TEST_F(GameDataTest, ASaveOutOfReachIsLeftAsItIsNeverSavedOverAndThePlayerIsTold) {
  // A folder in the save's place (root reads any file, so permissions cannot stand in).
  fs::create_directories(SavePath() / "progress");
  // A file inside the folder shows later that neither the launch nor the save replaced or emptied
  // it.
  std::ofstream(SavePath() / "progress" / "inside.txt") << "the player's";
  Launch();
  EXPECT_FLOAT_EQ(Data().liveData.coins, 5) << "the game plays with the authored catalogue";
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_NE(Logs()[0].find(SavePath().string() + " cannot be read: it is a folder"), std::string::npos) << Logs()[0];
  EXPECT_NE(Logs()[0].find("not saved over"), std::string::npos) << Logs()[0];
  EXPECT_TRUE(KeptAside(data.path(), "save.dat").empty()) << "not damaged: nothing is renamed";

  // Gives the game new progress, so that the missing "save" event comes from the refusal and not
  // from having nothing to store.
  Data().liveData.coins = 99;
  Data().SaveFile();
  EXPECT_TRUE(EventsNamed("save").empty());
  EXPECT_EQ(testing::ReadText(SavePath() / "progress" / "inside.txt"), "the player's");
  // The folder's full listing also rules out a leftover temporary file or a renamed copy.
  EXPECT_EQ(testing::Entries(data.path()), (std::vector<std::string>{"save.dat"}));
  auto notices = EventsNamed("notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["text"], "Your progress could not be saved.");
  EXPECT_EQ(Notice::Of(*engine).Current(), "Your progress could not be saved.");
  // Runs the notice's whole time at 60 frames a second, plus one frame to get past its end.
  Frames(static_cast<int>(Notice::kShownSeconds * 60) + 1);
  EXPECT_EQ(Notice::Of(*engine).Current(), "") << "the notice goes after a few seconds";
}

TEST_F(GameDataTest, ASaveThatCannotBeWrittenIsShownToThePlayer) {
  Launch();
  // After start-up, a file takes the data folder's place: the save has nowhere to go.
  fs::remove_all(data.path());
  // With a plain file at the folder's path, no file can be created below it. This also fails for
  // root, unlike a folder without write permission.
  testing::WriteText(data.path(), "in the way");
  Data().SaveFile();
  EXPECT_TRUE(EventsNamed("save").empty());
  auto notices = EventsNamed("notice");
  ASSERT_EQ(notices.size(), 1u);
  // Compares with the loaded text table, so this check follows a change of wording.
  EXPECT_EQ(notices[0]["text"], LoadedTexts().texts.at("NOTICE_SAVE_FAILED"));
  ASSERT_FALSE(Logs().empty());
  // Takes the last log, because the events were not cleared after the launch.
  EXPECT_NE(Logs().back().find("Save file not written: "), std::string::npos) << Logs().back();
  EXPECT_EQ(testing::ReadText(data.path()), "in the way");
}

// A sensitivity the slider cannot set would silence voice control for good: the file
// is treated as damaged (kept aside, defaults used), not written back.
TEST_F(GameDataTest, AMicSensitivityOutOfItsRangeMakesThePreferencesDamaged) {
  const fs::path file = data.path() / "preferences.txt";
  // Each pair is the type and value as stored, then the start of the expected fault. "int 60" is
  // within 0 to 100 and fails on its type alone; 100.5 lies just above the upper end.
  const std::pair<const char*, const char*> cases[] = {
      {"float nan", "micSensPref is float nan, expected float 0 to 100"},
      {"float inf", "micSensPref is float inf"},
      {"float -inf", "micSensPref is float -inf"},
      {"float 1e+38", "micSensPref is float 1e+38"},
      {"float -5", "micSensPref is float -5"},
      {"float 100.5", "micSensPref is float 100.5"},
      {"int 60", "micSensPref is int 60, expected float"},
  };
  for (const auto& [stored, fault] : cases) {
    SCOPED_TRACE(stored);
    fs::remove_all(data.path());
    fs::create_directories(data.path());
    // The valid autoAim line comes before the bad one, so a reader that applied values line by
    // line would leave autoAim at 1. The check for 0 below catches that.
    testing::WriteText(file, std::string("vornik-preferences 1\nautoAim int 1\nmicSensPref ") + stored + "\n");
    events.clear();
    Launch();
    EXPECT_FLOAT_EQ(Data().micSensPref, 60.0f);
    EXPECT_EQ(Data().autoAim, 0) << "nothing of a damaged file is taken";
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].find(file.string() + ": " + fault), std::string::npos) << Logs()[0];
    EXPECT_EQ(KeptAside(data.path(), "preferences.txt").size(), 1u);
    // Saving after the rejected load writes the default in use, so the next launch finds a valid
    // file.
    Data().SavePrefs();
    EXPECT_NE(testing::ReadText(file).find("micSensPref float 60\n"), std::string::npos) << "the bad value is gone";
  }
  // The slider's ends load as they are.
  for (const char* stored : {"0", "100"}) {
    fs::remove_all(data.path());
    fs::create_directories(data.path());
    testing::WriteText(file, std::string("vornik-preferences 1\nmicSensPref float ") + stored + "\n");
    events.clear();
    Launch();
    EXPECT_FLOAT_EQ(Data().micSensPref, std::stof(stored));
    EXPECT_TRUE(Logs().empty());
  }
}

TEST_F(GameDataTest, APreferencesWriteThatFailsIsShownToThePlayerAsASaveIs) {
  Launch();
  fs::remove_all(data.path());
  testing::WriteText(data.path(), "in the way");
  // Clears the launch's events, so the notice counted below can come only from SavePrefs().
  events.clear();
  Data().SavePrefs();
  EXPECT_TRUE(EventsNamed("prefs").empty());
  auto notices = EventsNamed("notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["text"], LoadedTexts().texts.at("NOTICE_SAVE_FAILED"));
  ASSERT_FALSE(Logs().empty());
  EXPECT_NE(Logs().back().find("Preferences not saved: "), std::string::npos) << Logs().back();
  EXPECT_EQ(testing::ReadText(data.path()), "in the way");
}

// Another game on the same data folder saved after this one started: this game's save
// takes its results in, and both games' wins and coins land.
TEST_F(GameDataTest, ASaveTakesInWhatAnotherGameSavedMeanwhile) {
  Launch();
  GameData other = StoredCatalogue();  // the other game: level 1-0 won, 3 stars
  // Both games start from the authored 5 coins; this one has earned 300 and stores 305.
  other.coins = 5 + 300;
  other.seasons[1].levels[1] = {3, false, 400, 0, 0};
  // Written after Launch(), so the running game learns of these results only when it saves.
  WriteSave(SavePath(), other);

  GameData& live = Data().liveData;  // this game: level 1-1 won, 2 stars
  live.seasons[1].levels[1].score = 380;
  live.seasons[1].levels[1].starCount = 2;
  live.seasons[1].levels[1].isLocked = false;
  live.coins += 200;
  Data().SaveFile();
  Result<Bytes> bytes = ReadFile(SavePath());
  ASSERT_TRUE(bytes);
  Result<GameData> saved = ReadGameData(*bytes);
  ASSERT_TRUE(saved) << saved.ErrorMessage();
  // The stored 305 plus the 200 this game earned since its start (205 - 5) gives 505. Writing its
  // own total would give 205 and lose the other game's 300.
  EXPECT_FLOAT_EQ(saved->coins, 505);
  EXPECT_EQ(saved->seasons[1].levels[0], (Level{2, false, 300, 280, 3}));
  EXPECT_EQ(saved->seasons[1].levels[1], (Level{3, false, 400, 380, 2}));
  EXPECT_EQ(live, *saved) << "the level select shows both games' results";

  // After the first save the coins already stored must count as the new starting point: 505 + (505
  // - 505) stays 505. With the old starting point of 5, the second save would add 500 again.
  Data().SaveFile();  // nothing new: the same file again, no coins counted twice
  bytes = ReadFile(SavePath());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*ReadGameData(*bytes), *saved);
}

}  // namespace
}  // namespace vornik
