// The shipped title screen: a touch on the home panel's music toggle mutes the title
// music and stores the choice, every press clicks while sounds are on, and the walkers
// cross the part of the ground the camera shows.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"
#include "support/widget_touch.h"

namespace vornik {
namespace {

class ShippedTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, {});
    runner = std::make_unique<HeadlessRunner>(*engine);
    engine->trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] == "sound") sounds.push_back(e["clip"]);
    });
  }
  GameObject* Find(const std::string& path) const { return testing::FindAnyByPath(*engine, path); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  /// A finger down and up on the centre of the widget as it is laid out on screen.
  void Touch(const std::string& path) { ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find(path))) << path; }

  testing::TempDir data;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  std::vector<std::string> sounds;
};

TEST_F(ShippedTitleTest, TheHomePanelsMusicToggleMutesTheTitleMusicAndStoresIt) {
  Frames(30);
  AudioSource& music = *Find("Title Music")->GetComponent<AudioSource>();
  Toggle& toggle = *Find("Canvas/HomePanel/MusicToggle")->GetComponent<Toggle>();
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.mute);
  EXPECT_FALSE(toggle.isOn);
  Touch("Canvas/HomePanel/MusicToggle");
  EXPECT_TRUE(toggle.isOn);
  EXPECT_TRUE(music.mute);
  EXPECT_EQ(GameManager::Instance()->GameDataManager->muteMusic, 1);
  Touch("Canvas/HomePanel/MusicToggle");
  EXPECT_FALSE(music.mute);
  EXPECT_EQ(GameManager::Instance()->GameDataManager->muteMusic, 0);
}

// A press on a button or a toggle clicks once it has acted, so that turning sounds off
// is silent and turning them back on clicks; a touch beside every widget is silent.
TEST_F(ShippedTitleTest, EveryPressClicksWhileSoundsAreOn) {
  Frames(30);
  Touch("Canvas/HomePanel/SeasonButton");
  EXPECT_EQ(sounds, std::vector<std::string>{"button_click"});
  Touch("Canvas/LevelSelectPanel/Box/BackButton");
  Touch("Canvas/HomePanel/SettingsButton");
  EXPECT_EQ(sounds.size(), 3u);
  Frames(30);  // the dialog pops in
  sounds.clear();
  Touch("Canvas/SettingsPanel/Box/MuteToggle");
  ASSERT_EQ(GameManager::Instance()->GameDataManager->muteSound, 1);
  Touch("Canvas/SettingsPanel/Box/EffectsToggle");
  EXPECT_TRUE(sounds.empty()) << sounds.front();
  Touch("Canvas/SettingsPanel/Box/MuteToggle");
  EXPECT_EQ(sounds, std::vector<std::string>{"button_click"});
}

TEST_F(ShippedTitleTest, OnlyTheTitleMusicPlaysOnTheTitleScreen) {
  Frames(2);
  std::vector<std::string> loops;
  for (const auto& o : engine->world.objects())
    if (auto* source = o->GetComponent<AudioSource>(); source && source->loop && source->isPlaying())
      loops.push_back(source->clip.name());
  EXPECT_EQ(loops, std::vector<std::string>{"title_music"});
}

/// The part of the world the menu's main camera shows, left and right edges.
std::pair<float, float> ViewOf(const Engine& engine, const GameObject& camera) {
  const float halfWidth = camera.GetComponent<Camera>()->orthographicSize * static_cast<float>(engine.screen.width) /
                          static_cast<float>(engine.screen.height);
  const float x = camera.transform().position().x;
  return {x - halfWidth, x + halfWidth};
}

TEST_F(ShippedTitleTest, TheWalkersCrossTheGroundInView) {
  // 8 s into the first walk, at any of its speeds, the creature is in view and its
  // companions lead.
  Frames(60 * 8);
  const auto [left, right] = ViewOf(*engine, *Find("Main Camera"));
  const Vec3 p = Find("Cutie Vornik")->transform().position();
  EXPECT_GT(p.x, left + 1);
  EXPECT_LT(p.x, right - 1);
  for (const char* name : {"Cutie G", "Cutie Y", "Cutie P"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(Find(name)->transform().position().x, p.x);  // the companions lead
  }
}

TEST_F(ShippedTitleTest, BothWalksEnterFromOutsideTheView) {
  const auto view = ViewOf(*engine, *Find("Main Camera"));
  const float left = view.first, right = view.second;
  const float halfWalker = 1.6f;  // no part of a walker's picture is further from its place
  auto expectAllOutside = [&](const char* walk) {
    for (const char* name : {"Cutie Vornik", "Cutie G", "Cutie Y", "Cutie P"}) {
      const float x = Find(name)->transform().position().x;
      EXPECT_TRUE(x + halfWalker < left || x - halfWalker > right) << walk << ": " << name << " appears at x " << x;
    }
  };
  Frames(1);
  expectAllOutside("to the right");
  const SpriteRenderer* look = Find("Cutie Vornik")->GetComponent<SpriteRenderer>();
  for (int i = 0; i < 60 * 40 && !look->flipX; ++i) Frames(1);
  ASSERT_TRUE(look->flipX) << "the walk to the left began";
  expectAllOutside("to the left");
}

}  // namespace
}  // namespace vornik
