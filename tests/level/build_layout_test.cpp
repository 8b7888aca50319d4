// The shipped build list as the player meets it: the first level of season 1 is
// entered through the intro (build index 1), which hands over to the level at build
// index 2; the practice yard sits after season 1. However index 2 is reached, the level
// plays as season 1's first level and its result lands in that record; saves written
// when the list was laid out differently keep their progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/build_layout.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "core/progress/progress_file.h"
#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "level/level_manager.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"
#include "support/widget_touch.h"
#include "ui/level_button.h"
#include "ui/ui_buttons.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kContent = VORNIK_SOURCE_CONTENT;

class ShippedLayoutTest : public ::testing::Test {
 public:
  void Launch(const LaunchPoint& start, const std::string& input = "") {
    runner.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
    LaunchGame(*engine, kContent.string(), start);
    runner = input.empty() ? std::make_unique<HeadlessRunner>(*engine)
                           : std::make_unique<HeadlessRunner>(*engine, InputScript::Load(input));
  }
  int Scene() const { return engine->scenes.activeBuildIndex(); }
  GameManager& gm() const { return *GameManager::Instance(); }
  LevelManager* Level() const {
    GameObject* o = engine->world.FindWithTag("LevelManager");
    return o ? o->GetComponent<LevelManager>() : nullptr;
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) runner->Step();
    return done();
  }
  std::vector<Json> Named(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }

  testing::TempDir data;
  std::vector<Json> events;  // outlives the engine, whose teardown still writes into it
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(ShippedLayoutTest, TheCatalogueLeadsSeasonOneThroughTheIntroAndThePracticeYardLast) {
  Launch({});
  const GameData& data = gm().GameDataManager->liveData;
  EXPECT_EQ(data.seasons.at(0).levels.at(0).buildIndex, 10);
  EXPECT_EQ(engine->content.SceneFile(10), "scenes/level_0_0.json");
  EXPECT_EQ(engine->content.SceneFile(kIntroScene), "scenes/intro.json");
  const auto& season = data.seasons.at(1).levels;
  EXPECT_EQ(season.at(0).buildIndex, kIntroScene);
  // Levels 1-2 to 1-8 follow level 1-1 at 3 to 9; the later ones follow the practice yard.
  for (size_t l = 1; l < season.size(); ++l)
    EXPECT_EQ(season[l].buildIndex, static_cast<int>(l) + (l < 8 ? 2 : 3)) << l;
  for (size_t l = 0; l < season.size(); ++l)
    EXPECT_EQ(engine->content.SceneFile(LevelScene(season[l].buildIndex)), "scenes/level_1_" + std::to_string(l) + ".json");
}

// Each way into build index 2 leaves season 1's first level selected in the level.
TEST_F(ShippedLayoutTest, EveryWayIntoSceneTwoPlaysSeasonOnesFirstLevel) {
  struct Way {
    const char* name;
    LaunchPoint start;
    std::function<void(ShippedLayoutTest&)> then;
  };
  auto skip = [](ShippedLayoutTest& t) {
    ASSERT_TRUE(t.RunUntil([&] { return t.Named("cutscene").size() >= 1; }));
    ASSERT_TRUE(testing::TapWidget(*t.engine, *t.runner, testing::FindAnyByPath(*t.engine, "Canvas/SkipButton")));
  };
  const Way ways[] = {
      {"a start at scene 2", {2, std::nullopt}, nullptr},
      {"a start at level 1:0", {0, std::make_pair(1, 0)}, nullptr},
      {"the intro to its end", {kIntroScene, std::nullopt}, nullptr},
      {"the intro skipped", {kIntroScene, std::nullopt}, skip},
      {"the level select, then the intro skipped", {},
       [skip](ShippedLayoutTest& t) {
         t.runner->Step();
         testing::FindAnyByPath(*t.engine, "Canvas")->GetComponent<UIButtons>()->Home_Season1Play();
         t.RunUntil([] { return false; }, 30);
         auto* grid = testing::FindAnyByPath(*t.engine, "Canvas/LevelSelectPanel/Box/Grid");
         ASSERT_TRUE(grid);
         GameObject* first = &grid->transform().GetChild(0)->gameObject();
         ASSERT_TRUE(testing::TapWidget(*t.engine, *t.runner, first));
         ASSERT_TRUE(t.RunUntil([&] { return t.Scene() == kIntroScene; }));
         skip(t);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    events.clear();
    Launch(way.start);
    if (way.then) way.then(*this);
    ASSERT_TRUE(RunUntil([&] { return Scene() == kSceneAfterIntro && Level() && Level()->gameState() == GameState::Awaiting; }, 60 * 40));
    EXPECT_EQ(Level()->selectedSeason(), 1);
    EXPECT_EQ(Level()->selectedLevel(), 0);
    EXPECT_EQ(gm().selectedSeason, 1);
    EXPECT_EQ(gm().selectedLevel, 0);
  }
}

// A start right at scene 2 (the way a skipped intro enters it) stores a win in season
// 1's first level, not in the practice yard's record.
TEST_F(ShippedLayoutTest, AWinAtSceneTwoLandsInSeasonOnesFirstRecord) {
  Launch({2, std::nullopt}, (kContent / "plays" / "level_1_0.input").string());
  HeadlessLimits limits;
  limits.untilIdle = true;
  limits.seconds = 180;
  ASSERT_EQ(runner->Run(limits), 0) << engine->fatalError();
  ASSERT_EQ(Named("result").size(), 1u);
  ASSERT_EQ(Named("result")[0]["outcome"], "win");
  const GameData& data = gm().GameDataManager->liveData;
  EXPECT_EQ(data.seasons[1].levels[0].score, Named("result")[0]["score"].get<int>());
  EXPECT_EQ(data.seasons[0].levels[0].score, 0);
  EXPECT_FALSE(data.seasons[1].levels[1].isLocked);
}

// A save written when the practice yard was build index 1 and season 1 began at 2:
// its progress is kept, the build indexes come from the content.
TEST_F(ShippedLayoutTest, ASaveOfTheOldLayoutKeepsItsProgress) {
  GameData old;
  old.coins = 120;
  old.seasons.push_back({"Tutorial", {{1, false, 15000, 0, 0}}});
  Season one{"Episode 1", {}};
  for (int i = 0; i < 8; ++i) one.levels.push_back({i + 2, i > 2, 30000, 0, 0});
  one.levels[0].score = 15250;
  one.levels[0].starCount = 3;
  one.levels[1].score = 21000;
  one.levels[1].starCount = 2;
  old.seasons.push_back(one);
  auto bytes = WriteGameData(old);
  ASSERT_TRUE(bytes);
  fs::create_directories(data.path());
  ASSERT_TRUE(WriteFileAtomic(data.path() / "progress.dat", *bytes));

  Launch({});
  const GameData& live = gm().GameDataManager->liveData;
  EXPECT_FLOAT_EQ(live.coins, 120);
  EXPECT_EQ(live.seasons[0].levels[0].buildIndex, 10);
  const auto& levels = live.seasons[1].levels;
  EXPECT_EQ(levels[0].buildIndex, kIntroScene);
  EXPECT_EQ(levels[0].score, 15250);
  EXPECT_EQ(levels[0].starCount, 3);
  EXPECT_EQ(levels[1].buildIndex, 3);
  EXPECT_EQ(levels[1].score, 21000);
  EXPECT_FALSE(levels[2].isLocked);
  EXPECT_TRUE(levels[3].isLocked);
}

}  // namespace
}  // namespace vornik
