// The shipped menus, played as a player plays them: from scene 0 through the home
// panel's season button and the level-select grid, past the intro into the first
// level, a win, the result panel's next level, the pause menu with its confirmation,
// and back to the menu, every step a touch on the button that is seen on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "level/level_manager.h"
#include "platform/headless/headless_runner.h"
#include "support/temp_dir.h"
#include "ui/level_button.h"
#include "support/object_path.h"
#include "support/widget_touch.h"

namespace vornik {
namespace {

using Json = nlohmann::ordered_json;

class ShippedMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, {});
    runner = std::make_unique<HeadlessRunner>(*engine);
  }

  /// The object at `path` from a root, active or not.
  GameObject* Find(const std::string& path) const { return testing::FindAnyByPath(*engine, path); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) runner->Step();
    return done();
  }
  /// Half a second later, as a player would (dialogs pop in), a finger down and up on
  /// the centre of the widget as it is then laid out on screen.
  void Touch(const std::string& path) {
    Frames(30);
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find(path))) << path;
  }
  int Scene() const { return engine->scenes.activeBuildIndex(); }
  LevelManager* Level() const {
    GameObject* o = engine->world.FindWithTag("LevelManager");
    return o ? o->GetComponent<LevelManager>() : nullptr;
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

const std::string kGrid = "Canvas/LevelSelectPanel/Box/Grid/";

TEST_F(ShippedMenuTest, FromTheHomePanelThroughTheGridIntoALevelAndBack) {
  Frames(10);
  ASSERT_EQ(Scene(), 0);
  EXPECT_TRUE(Find("Canvas/HomePanel")->activeInHierarchy());
  EXPECT_FALSE(Find("Canvas/LevelSelectPanel")->activeInHierarchy());

  // A fresh save: only the first level of the season is open.
  Touch("Canvas/HomePanel/SeasonButton");
  EXPECT_EQ(GameManager::Instance()->selectedSeason, 1);
  ASSERT_TRUE(Find("Canvas/LevelSelectPanel")->activeInHierarchy());
  EXPECT_FALSE(Find("Canvas/HomePanel")->activeInHierarchy());
  EXPECT_FALSE(Find(kGrid + "Level1")->GetComponent<LevelButton>()->isLocked);
  EXPECT_TRUE(Find(kGrid + "Level2")->GetComponent<LevelButton>()->isLocked);

  // A locked level's button does nothing; the back button and the season button again.
  Touch(kGrid + "Level2");
  Frames(2);
  EXPECT_EQ(Scene(), 0);
  Touch("Canvas/LevelSelectPanel/Box/BackButton");
  EXPECT_TRUE(Find("Canvas/HomePanel")->activeInHierarchy());
  Touch("Canvas/HomePanel/SeasonButton");

  // The first level is entered through the intro, whose skip button leads on to it.
  Touch(kGrid + "Level1");
  Frames(1);
  ASSERT_EQ(Scene(), 1);
  Touch("Canvas/SkipButton");
  Frames(1);
  ASSERT_EQ(Scene(), 2);
  ASSERT_TRUE(Level());
  EXPECT_EQ(Level()->selectedSeason(), 1);
  EXPECT_EQ(Level()->selectedLevel(), 0);

  // The first level's committed play (content/plays/level_1_0.input): a shot 1 frame
  // after the head first charged, and one 43 frames after it charged again.
  for (int after : {1, 43}) {
    ASSERT_TRUE(RunUntil([&] { return Level()->gameState() == GameState::Charged; }));
    Frames(after - 1);
    engine->input.PointerDown(0, {960, 540});
    runner->Step();
    engine->input.PointerUp(0);
    runner->Step();
    ASSERT_TRUE(RunUntil([&] { return Level()->gameState() != GameState::Charged; }));
  }
  ASSERT_TRUE(RunUntil([&] { return !Named("result").empty(); }));
  ASSERT_EQ(Named("result")[0]["outcome"], "win");

  // The result panel's next level, once its buttons are pressable.
  ASSERT_TRUE(RunUntil([&] { return Level()->nextButton->IsInteractable(); }));
  Touch("Kit/LevelUI/WinPanel/Box/Buttons/NextButton");
  Frames(1);
  ASSERT_EQ(Scene(), 3);
  EXPECT_EQ(GameManager::Instance()->selectedLevel, 1);
  EXPECT_EQ(Level()->selectedLevel(), 1);
  EXPECT_EQ(engine->time.timeScale(), 1);

  // Glass House is the first level with glass after the tutorial's: its card shows
  // after the entry (this profile has not seen it), and the turn waits for a tap on it.
  const std::string ui = "Kit/LevelUI/";
  ASSERT_TRUE(RunUntil([&] { return Find(ui + "IdeaCard")->activeInHierarchy(); }));
  ASSERT_EQ(Named("idea").size(), 1u);
  EXPECT_EQ(Named("idea")[0]["name"], "glass");
  Frames(60);
  EXPECT_EQ(Level()->gameState(), GameState::CamFocus);
  Touch(ui + "IdeaCard");
  EXPECT_FALSE(Find(ui + "IdeaCard")->activeInHierarchy());

  // The Escape key presses the topmost escape button: the pause button in play, the
  // resume button while paused.
  ASSERT_TRUE(RunUntil([&] { return Level()->gameState() == GameState::Awaiting; }));
  Frames(30);
  ASSERT_TRUE(UiSystem::Of(*engine).PressEscapeButton());
  EXPECT_EQ(Level()->gameState(), GameState::Paused);
  EXPECT_TRUE(Find(ui + "PauseMenuPanel")->activeInHierarchy());
  Frames(30);
  ASSERT_TRUE(UiSystem::Of(*engine).PressEscapeButton());
  EXPECT_FALSE(Find(ui + "PauseMenuPanel")->activeInHierarchy());
  EXPECT_EQ(engine->time.timeScale(), 1);

  // Pause, a no to the return question, resume; then pause, menu, OK.
  Touch(ui + "HUD/PauseButton");
  EXPECT_EQ(Level()->gameState(), GameState::Paused);
  EXPECT_EQ(engine->time.timeScale(), 0);
  Touch(ui + "PauseMenuPanel/Box/MenuButton");
  ASSERT_TRUE(Find(ui + "ReturnMenuPopup")->activeInHierarchy());
  Touch(ui + "ReturnMenuPopup/Box/NoButton");
  EXPECT_FALSE(Find(ui + "ReturnMenuPopup")->activeInHierarchy());
  Touch(ui + "PauseMenuPanel/Box/ResumeButton");
  EXPECT_FALSE(Find(ui + "PauseMenuPanel")->activeInHierarchy());
  EXPECT_EQ(engine->time.timeScale(), 1);
  EXPECT_NE(Level()->gameState(), GameState::Paused);

  Touch(ui + "HUD/PauseButton");
  Touch(ui + "PauseMenuPanel/Box/MenuButton");
  Touch(ui + "ReturnMenuPopup/Box/OkButton");
  Frames(1);
  ASSERT_EQ(Scene(), 0);
  EXPECT_EQ(engine->time.timeScale(), 1);
  EXPECT_TRUE(Find("Canvas/HomePanel")->activeInHierarchy());

  // The won level shows its stars, and the next one is open.
  Touch("Canvas/HomePanel/SeasonButton");
  const LevelButton& first = *Find(kGrid + "Level1")->GetComponent<LevelButton>();
  int stars = 0;
  for (const auto& s : first.stars) stars += s->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, Named("result")[0]["stars"].get<int>());
  EXPECT_FALSE(Find(kGrid + "Level2")->GetComponent<LevelButton>()->isLocked);
}

}  // namespace
}  // namespace vornik
