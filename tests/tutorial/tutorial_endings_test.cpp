// How the two tutorials share the screen and the turn with the level: a shot that wins
// during a lesson ends the tutorial cleanly (its texts gone, the controls it hid back,
// "done" traced, the panels above it); the first level's lessons after the shot never
// fire the creature; and the lessons' pictures, arrows and lines keep out of each
// other's way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/launch.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_raster.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "level/vornik.h"
#include "support/widget_touch.h"
#include "tutorial_fixture.h"

namespace vornik {
namespace {

const std::string kTutor = "Tutorial";

class TutorialEndingsTest : public testing::ShippedGame {
 public:
  Vornik& Head() const { return *Get<Vornik>("Kit/Creature/Head"); }
  void Tap(Vec2 at = {960, 540}) {
    engine->input.PointerDown(0, at);
    runner->Step();
    engine->input.PointerUp(0);
    runner->Step();
  }
  void Touch(const std::string& path) {
    Frames(20);
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find(path))) << path;
  }
  size_t Fired() const { return Named("fire").size(); }
  /// The box of a widget in screen pixels: x from min.x to max.x, y likewise.
  struct ScreenBox {
    Vec2 min, max;
    bool Overlaps(const ScreenBox& o) const {
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
  };
  ScreenBox OnScreen(const std::string& path) const {
    GameObject* widget = Find(path);
    EXPECT_TRUE(widget) << path;
    WidgetBox box;
    EXPECT_TRUE(widget && FindWidgetBox(*widget, box)) << path << " is not on screen";
    const Canvas* canvas = nullptr;
    for (Transform* t = &widget->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
    const Vec2 a = canvas->CanvasToScreen(box.toCanvas.Apply(box.min));
    const Vec2 b = canvas->CanvasToScreen(box.toCanvas.Apply(box.max));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
};

// A first shot that wins, in either tutorial: the level's end screen ends the
// tutorial at once. Every lesson text, hint and mask goes, the controls it hid come
// back, the chain ends with "done" (once, and nothing after it), the result panel
// opens in full above the tutorial's canvas.
TEST_F(TutorialEndingsTest, AFirstShotThatWinsEndsTheTutorialCleanly) {
  struct Case {
    const char* name;
    LaunchPoint start;
    int highlightTaps;  // taps of the highlight phase before the lessons
    std::vector<std::string> hidden;  // held back by the tutorial until its end
    std::vector<std::string> shown;   // there at the end
  };
  const Case cases[] = {
      {"practice yard", {0, std::make_pair(0, 0)}, 4,
       {"Kit/LevelUI/HUD/PauseButton", "Kit/LevelUI/HUD/ScoreText", "Kit/LevelUI/HUD/HighScoreText"},
       {"Kit/LevelUI/HUD/PauseButton", "Kit/LevelUI/HUD/ScoreText", "Kit/LevelUI/HUD/HighScoreText"}},
      {"level 1-1", {0, std::make_pair(1, 0)}, 0, {"Kit/LevelUI/HUD/HighScoreText"},
       {"Kit/LevelUI/HUD/PauseButton", "Kit/LevelUI/HUD/HighScoreText"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(c.start);
    if (c.highlightTaps) {
      ASSERT_TRUE(UntilStage("Welcome"));
    }
    for (int i = 0; i < c.highlightTaps; ++i) Tap();
    ASSERT_TRUE(UntilStage("Step2"));
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged; }));
    Frames(70);
    for (const std::string& control : c.hidden) EXPECT_FALSE(Find(control)->activeSelf()) << control << " shown early";
    // The shot that wins: whatever it hits, no enemy is left when the world settles.
    Level().enemies.clear();
    Tap();
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::EndScreen; }));
    runner->Step();
    ASSERT_TRUE(RunUntil([&] { return !Named("result").empty(); }));
    EXPECT_EQ(Named("result")[0]["outcome"], "win");
    Frames(60 * 10);  // the step chain has stopped: no stage comes after "done"
    const std::vector<std::string> stages = Stages();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.back(), "done");
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "done"), 1);
    for (const std::string& control : c.shown) EXPECT_TRUE(Find(control)->activeSelf()) << control;
    for (Transform* child : Find(kTutor)->transform().children())
      EXPECT_FALSE(child->gameObject().activeSelf()) << child->gameObject().name << " still over the result";
    EXPECT_TRUE(Level().winPanel->activeInHierarchy());
    EXPECT_LT(Get<Canvas>(kTutor)->sortingOrder, Get<Canvas>("Kit/LevelUI")->sortingOrder)
        << "the level's panels lie above the tutorial";
  }
}

// The lessons after the first shot (swipe, pinch, slider, the three controls) ask for
// touches that are no shots: none of them, nor a tap besides, fires the creature. At
// the closing instruction the creature is back and a tap spits as in normal play.
TEST_F(TutorialEndingsTest, TheFirstLevelsLessonsAfterTheShotNeverFire) {
  Launch({0, std::make_pair(1, 0)});
  ASSERT_TRUE(UntilStage("Step2"));
  Frames(67);  // a shot over the tower: the level goes on
  Tap();
  ASSERT_TRUE(UntilStage("Step3"));
  ASSERT_NE(Level().gameState(), GameState::EndScreen);
  const size_t shots = Fired();
  struct Lesson {
    const char* stage;
    std::function<void()> answer;
    const char* next;
  };
  const Lesson lessons[] = {
      {"Step3", [&] { Swipe(); }, "Step4"},
      {"Step4", [&] { Pinch(); }, "Step5"},
      {"Step5", [&] { Touch(kTutor + "/Strip/MicSlider"); }, "FiveOne"},
      {"FiveOne", [&] {
         Touch("Kit/LevelUI/HUD/PauseButton");
         Touch("Kit/LevelUI/PauseMenuPanel/Box/ResumeButton");
       }, "FiveTwo"},
      {"FiveTwo", [&] {
         Touch(kTutor + "/Strip/SettingsButton");
         Touch(kTutor + "/SettingsCard/Box/CloseButton");
       }, "FiveThree"},
      {"FiveThree", [&] { Touch(kTutor + "/Strip/AutoAim"); }, "Step6"},
  };
  for (const Lesson& l : lessons) {
    SCOPED_TRACE(l.stage);
    ASSERT_TRUE(UntilStage(l.stage));
    Frames(70);
    Tap();  // a stray tap during the lesson
    Frames(5);
    l.answer();
    ASSERT_TRUE(UntilStage(l.next, 60));
    EXPECT_EQ(Fired(), shots) << "a lesson's touch fired the creature";
  }
  ASSERT_TRUE(RunUntil([&] { return Head().enabled(); }, 60 * 3));
  ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged; }, 60 * 5));
  Frames(20);
  Tap();
  EXPECT_EQ(Fired(), shots + 1) << "the closing instruction's tap spits";
}

// The first level's instruction: beside its picture while there is one, centred on the
// screen without it; no arrow of a lesson lies over it; and the controls step names
// what to do with the control the arrow points at.
TEST_F(TutorialEndingsTest, TheFirstLevelsInstructionIsCentredWithoutItsPictureAndNoArrowCoversIt) {
  Launch({0, std::make_pair(1, 0)});
  ASSERT_TRUE(UntilStage("Step1"));
  Frames(40);
  const ScreenBox besidePicture = OnScreen(kTutor + "/Instruction");
  EXPECT_GT((besidePicture.min.x + besidePicture.max.x) / 2, 960.5f) << "the text makes room for the picture";
  ASSERT_TRUE(UntilStage("Step2"));
  Frames(67);
  Tap();
  ASSERT_TRUE(UntilStage("Step3"));
  Frames(70);
  Swipe();
  ASSERT_TRUE(UntilStage("Step4", 10));
  Frames(70);
  Pinch();
  ASSERT_TRUE(UntilStage("Step5", 10));
  Frames(70);
  ASSERT_FALSE(Get<Image>(kTutor + "/Instruction/Picture")->enabled());
  const ScreenBox alone = OnScreen(kTutor + "/Instruction");
  EXPECT_NEAR((alone.min.x + alone.max.x) / 2, 960, 0.5f) << "without its picture the text is centred";
  {
    ScreenBox a = OnScreen(kTutor + "/SliderArrow/Arrow");
    EXPECT_FALSE(a.Overlaps(alone)) << "the slider's arrow covers the text " << a.min.y << " " << a.max.y << " / " << alone.min.y << " " << alone.max.y;
  }

  Touch(kTutor + "/Strip/MicSlider");
  const struct {
    const char* stage;
    const char* arrow;
    std::string control;
  } controls[] = {{"FiveOne", "PauseArrow/Arrow", "Kit/LevelUI/HUD/PauseButton"},
                  {"FiveTwo", "SettingsArrow/Arrow", kTutor + "/Strip/SettingsButton"},
                  {"FiveThree", "ToggleArrow/Arrow", kTutor + "/Strip/AutoAim"}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(UntilStage(c.stage, 60));
    Frames(40);
    EXPECT_EQ(Get<Text>(kTutor + "/Instruction")->text, "Press the button the arrow points at");
    EXPECT_TRUE(Get<Image>(kTutor + "/" + c.arrow)->enabled());
    EXPECT_FALSE(OnScreen(kTutor + "/" + c.arrow).Overlaps(OnScreen(kTutor + "/Instruction")));
    Touch(c.control);
    if (Find("Kit/LevelUI/PauseMenuPanel")->activeSelf()) Touch("Kit/LevelUI/PauseMenuPanel/Box/ResumeButton");
    if (Find(kTutor + "/SettingsCard")->activeSelf()) Touch(kTutor + "/SettingsCard/Box/CloseButton");
  }
  ASSERT_TRUE(UntilStage("Step6", 60));
}

// The guided tutorial: the aim percentage has its own place below the instruction,
// never glued to the sentence; and the highlight frames leave the control they point
// at as it is (a frame, no tint over it).
TEST_F(TutorialEndingsTest, TheGuidedTutorialsPercentageHasItsOwnPlaceAndItsFramesTintNothing) {
  Launch({0, std::make_pair(0, 0)});
  ASSERT_TRUE(UntilStage("Welcome"));
  for (int i = 0; i < 4; ++i) Tap();
  ASSERT_TRUE(UntilStage("Step1b"));
  Frames(60);
  const ScreenBox sentence = OnScreen(kTutor + "/TutorText");
  const ScreenBox percent = OnScreen(kTutor + "/TutorText/Percent");
  EXPECT_FALSE(percent.Overlaps(sentence));
  EXPECT_LT(percent.max.y, sentence.min.y + 0.5f) << "below the sentence";
  EXPECT_EQ(Get<Text>(kTutor + "/TutorText")->text.find('%'), std::string::npos);

  auto sprites = SpriteLibrary::Load(VORNIK_SOURCE_CONTENT);
  const SpriteDef* frame = sprites->Find("tutor_highlight");
  ASSERT_TRUE(frame);
  const RgbaImage pixels = RasterizeSprite(*frame);
  EXPECT_EQ(pixels.At(pixels.width / 2, pixels.height / 2)[3], 0) << "the frame's inside tints the control";
  EXPECT_GT(pixels.At(pixels.width / 2, 2)[3], 0) << "the frame itself shows";
}

}  // namespace
}  // namespace vornik
