// Every button, switch and slider of the shipped scenes takes a fingertip on the
// smallest phone the game supports held sideways: 640x360 CSS pixels, where the game's
// screen is 1920x1080 (three game pixels to a CSS pixel). Each is touched at its centre
// and 23.5 CSS pixels from it to the left, right, top and bottom (a 48 CSS pixel
// target, about 9 mm), with its dialog open, and every touch must reach it and no
// neighbour. The table names every widget there is, with its drawn size in CSS pixels
// at that screen, so a new one is measured too.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

constexpr float kCssPixel = 3;  // game pixels at 640x360 CSS pixels

std::string PathOf(const GameObject& o) {
  std::string full = o.name;
  for (Transform* t = o.transform().parent(); t; t = t->parent()) full = t->gameObject().name + "/" + full;
  return full;
}

struct Drawn {
  float w, h;  // CSS pixels
};

struct Scene {
  const char* what;
  LaunchPoint start;
  // Every widget that takes touches, by path, with its drawn size (CSS pixels).
  std::map<std::string, Drawn> widgets;
};

// The level's own widgets, in every level and in the tutorial.
const std::map<std::string, Drawn> kLevelKit = {{"Kit/LevelUI/HUD/PauseButton", {42.7f, 42.7f}},
     {"Kit/LevelUI/HUD/WindButton", {60, 50}},
     {"Kit/LevelUI/PauseMenuPanel/Box/ResumeButton", {153.3f, 40}},
     {"Kit/LevelUI/PauseMenuPanel/Box/ReloadButton", {153.3f, 40}},
     {"Kit/LevelUI/PauseMenuPanel/Box/MenuButton", {153.3f, 40}},
     {"Kit/LevelUI/WinPanel/Box/Buttons/MenuButton", {73.3f, 43.3f}},
     {"Kit/LevelUI/WinPanel/Box/Buttons/ReloadButton", {73.3f, 43.3f}},
     {"Kit/LevelUI/WinPanel/Box/Buttons/NextButton", {73.3f, 43.3f}},
     {"Kit/LevelUI/LosePanel/Box/Buttons/MenuButton", {80, 43.3f}},
     {"Kit/LevelUI/LosePanel/Box/Buttons/ReloadButton", {80, 43.3f}},
     {"Kit/LevelUI/PlayOnPanel/Box/WatchButton", {133.3f, 43.3f}},
     {"Kit/LevelUI/PlayOnPanel/Box/SkipButton", {113.3f, 43.3f}},
     {"Kit/LevelUI/RateMePanel/Box/RateButton", {126.7f, 40}},
     {"Kit/LevelUI/RateMePanel/Box/CloseButton", {126.7f, 40}},
     {"Kit/LevelUI/ReturnMenuPopup/Box/OkButton", {100, 40}},
     {"Kit/LevelUI/ReturnMenuPopup/Box/NoButton", {100, 40}}};

std::map<std::string, Drawn> With(std::map<std::string, Drawn> widgets, const std::map<std::string, Drawn>& more) {
  widgets.insert(more.begin(), more.end());
  return widgets;
}

const Scene kScenes[] = {
    {"the menu",
     {},
     {{"Canvas/HomePanel/SeasonButton", {206.7f, 63.3f}},
      {"Canvas/HomePanel/TutorialButton", {153.3f, 46.7f}},
      {"Canvas/HomePanel/MoreGamesButton", {120, 43.3f}},
      {"Canvas/HomePanel/RateButton", {120, 43.3f}},
      {"Canvas/HomePanel/MusicToggle", {50, 50}},
      {"Canvas/HomePanel/SettingsButton", {50, 50}},
      {"Canvas/LevelSelectPanel/Box/BackButton", {100, 40}},
      {"Canvas/LevelSelectPanel/Box/NextPage", {32, 32}},
      {"Canvas/LevelSelectPanel/Box/PreviousPage", {32, 32}},
      {"Canvas/NoMicPopup/Box/CloseButton", {100, 40}},
      {"Canvas/SettingsPanel/Box/VoiceToggle", {50, 25.3f}},
      {"Canvas/SettingsPanel/Box/MuteToggle", {50, 25.3f}},
      {"Canvas/SettingsPanel/Box/EffectsToggle", {50, 25.3f}},
      {"Canvas/SettingsPanel/Box/AimGuideToggle", {50, 25.3f}},
      {"Canvas/SettingsPanel/Box/AutoAimButton", {50, 25.3f}},
      {"Canvas/SettingsPanel/Box/MicSensSlider", {200, 14.7f}},
      {"Canvas/SettingsPanel/Box/PrivacyButton", {140, 26.7f}},
      {"Canvas/SettingsPanel/Box/CloseButton", {100, 40}}}},
    {"a level (1-1)", {.level = std::pair{1, 1}}, kLevelKit},
    {"the tutorial (0-0)",
     {.level = std::pair{0, 0}},
     With(kLevelKit, {{"Tutorial/SettingsStrip/AutoAim", {36.7f, 36.7f}},
                      {"Tutorial/SettingsStrip/MicSlider", {133.3f, 10}}})},
};

TEST(TouchTargetsTest, EveryWidgetOfTheShippedScenesTakesAFingertipOnTheSmallestPhone) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.what);
    testing::TempDir data;
    Engine engine;
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = data.str();
    engine.screen = {1920, 1080};
    LaunchGame(engine, VORNIK_SOURCE_CONTENT, scene.start);
    HeadlessRunner runner(engine);
    for (int i = 0; i < 5; ++i) runner.Step();
    // A new idea's card covers the level at its start until the player taps it away.
    if (GameObject* card = testing::FindAnyByPath(engine, "Kit/LevelUI/IdeaCard")) card->SetActive(false);
    // Collected first: opening a dialog may make objects (the level select's grid).
    std::vector<GameObject*> widgets;
    for (const auto& o : engine.world.objects())
      if (o->GetComponent<Selectable>()) widgets.push_back(o.get());
    std::set<std::string> seen;
    for (GameObject* o : widgets) {
      const std::string path = PathOf(*o);
      // Level buttons are made by the level select's grid, the shipped scene has none.
      if (path.find("/Grid/") != std::string::npos) continue;
      seen.insert(path);
      auto row = scene.widgets.find(path);
      if (row == scene.widgets.end()) {
        ADD_FAILURE() << path << " is not in the table: measure it";
        continue;
      }
      SCOPED_TRACE(path);
      // Its dialog open (and only what was open besides), laid out.
      // (Outermost first; a dialog that hides a widget as it opens, as the level
      // select's first page hides the arrow back, has it shown again.)
      std::vector<GameObject*> chain, opened;
      for (Transform* t = &o->transform(); t; t = t->parent()) chain.insert(chain.begin(), &t->gameObject());
      for (GameObject* g : chain)
        if (!g->activeSelf()) {
          g->SetActive(true);
          opened.push_back(g);
        }
      if (!o->activeSelf()) o->SetActive(true);
      for (int i = 0; i < 90; ++i) runner.Step();  // its opening animation over
      if (!o->activeSelf()) o->SetActive(true);
      if (GameObject* card = testing::FindAnyByPath(engine, "Kit/LevelUI/IdeaCard")) card->SetActive(false);
      WidgetBox box;
      if (!FindWidgetBox(*o, box)) {
        ADD_FAILURE() << "not laid out with its dialog open";
        continue;
      }
      float scale = 1;
      for (Transform* t = &o->transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) scale = c->scaleFactor();
      const Vec2 a = box.toCanvas.Apply(box.min) * scale, b = box.toCanvas.Apply(box.max) * scale;
      EXPECT_NEAR(std::fabs(b.x - a.x) / kCssPixel, row->second.w, 0.2f) << "drawn width (CSS px)";
      EXPECT_NEAR(std::fabs(b.y - a.y) / kCssPixel, row->second.h, 0.2f) << "drawn height (CSS px)";
      const Vec2 centre = (a + b) * 0.5f;
      const float reach = 23.5f * kCssPixel;
      const Vec2 probes[] = {centre, centre + Vec2{-reach, 0}, centre + Vec2{reach, 0}, centre + Vec2{0, -reach},
                             centre + Vec2{0, reach}};
      const Selectable* self = o->GetComponent<Selectable>();
      for (Vec2 p : probes) {
        GameObject* hit = UiSystem::Of(engine).WidgetAt(p);
        EXPECT_EQ(hit ? hit->GetComponentInParent<Selectable>() : nullptr, self)
            << "a touch at " << (p.x - centre.x) / kCssPixel << ", " << (p.y - centre.y) / kCssPixel
            << " CSS px from the centre reaches " << (hit ? PathOf(*hit) : "nothing");
      }
      for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->SetActive(false);
    }
    for (const auto& [path, size] : scene.widgets)
      EXPECT_TRUE(seen.count(path)) << path << " is in the table but not in the scene";
  }
}

// The level select's buttons are made when it opens, twelve to a page side by side
// (52 CSS px each at 640x360): each takes a fingertip and no neighbour's touches.
TEST(TouchTargetsTest, TheLevelSelectsButtonsEachTakeAFingertip) {
  testing::TempDir data;
  Engine engine;
  engine.logToStderr = false;
  engine.application.dataDirectoryOverride = data.str();
  engine.screen = {1920, 1080};
  LaunchGame(engine, VORNIK_SOURCE_CONTENT, {});
  HeadlessRunner runner(engine);
  for (int i = 0; i < 5; ++i) runner.Step();
  testing::FindAnyByPath(engine, "Canvas/LevelSelectPanel")->SetActive(true);
  for (int i = 0; i < 90; ++i) runner.Step();
  int measured = 0;
  for (const auto& o : engine.world.objects()) {
    const Selectable* self = o->GetComponent<Selectable>();
    if (!self || PathOf(*o).find("/Grid/") == std::string::npos || !o->activeInHierarchy()) continue;
    SCOPED_TRACE(PathOf(*o));
    WidgetBox box;
    ASSERT_TRUE(FindWidgetBox(*o, box));
    float scale = 1;
    for (Transform* t = &o->transform(); t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<Canvas>()) scale = c->scaleFactor();
    const Vec2 a = box.toCanvas.Apply(box.min) * scale, b = box.toCanvas.Apply(box.max) * scale;
    const Vec2 centre = (a + b) * 0.5f;
    const float reach = 23.5f * kCssPixel;
    for (Vec2 p : {centre, centre + Vec2{-reach, 0}, centre + Vec2{reach, 0}, centre + Vec2{0, -reach},
                   centre + Vec2{0, reach}}) {
      GameObject* hit = UiSystem::Of(engine).WidgetAt(p);
      EXPECT_EQ(hit ? hit->GetComponentInParent<Selectable>() : nullptr, self)
          << "drawn " << std::fabs(b.x - a.x) / kCssPixel << "x" << std::fabs(b.y - a.y) / kCssPixel
          << " CSS px; a touch at " << (p.x - centre.x) / kCssPixel << ", " << (p.y - centre.y) / kCssPixel
          << " CSS px from the centre reaches " << (hit ? PathOf(*hit) : "nothing");
    }
    ++measured;
  }
  EXPECT_EQ(measured, 12) << "a page of the level select shows twelve level buttons";
}

}  // namespace
}  // namespace vornik
