// The guided tutorial of the practice yard, played headless: the highlight phase and
// its taps, the aim percentage, the shot and swipe steps, and the shot top-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/render/camera.h"
#include "level/shot_remaining.h"
#include "level/vornik.h"
#include "tutorial/tutorv2.h"
#include "tutorial_fixture.h"

namespace vornik {
namespace {

const std::string kTutor = "Tutorial";
const std::string kGuidedFromMenu = std::string(VORNIK_SOURCE_DIR) + "/tests/tutorial/data/guided_from_menu.input";

class GuidedTutorialTest : public testing::ShippedGame {
 public:
  Tutorv2& Tutor() const { return *Get<Tutorv2>(kTutor); }
  bool Active(const std::string& path) const { return Find(kTutor + "/" + path)->activeSelf(); }
  void StartInYard() {
    Launch({0, std::make_pair(0, 0)});
    ASSERT_EQ(Scene(), 10);
    ASSERT_TRUE(UntilStage("Welcome"));
  }
  /// A tap: a finger down in one frame, up in the next.
  void Tap(int finger = 0) {
    engine->input.PointerDown(finger, {960, 540});
    runner->Step();
    engine->input.PointerUp(finger);
    runner->Step();
  }
};

// From a fresh data folder, the home panel's "Tutorial" button opens the practice yard
// (keeping its log line), and following the instructions reaches the end of the chain,
// every stage in its order.
TEST_F(GuidedTutorialTest, FromTheHomePanelToTheEndOfTheTutorial) {
  Launch({}, kGuidedFromMenu);
  ASSERT_TRUE(UntilStage("done", 60 * 45));
  bool logged = false;
  for (const auto& e : Named("log")) logged |= e["text"] == "@UI Buttons Tutorial Play";
  EXPECT_TRUE(logged);
  EXPECT_EQ(Scene(), 10);
  EXPECT_EQ(Stages(), (std::vector<std::string>{"Welcome", "HighlightSlider", "HighlightToggle",
                                                "InformSetDefaults", "EndTips", "StartActualTuto", "ReloadListener",
                                                "Step1b", "Step2", "StepPointShots", "Step3", "Step4", "done"}));
  for (const char* control : {"Kit/LevelUI/HUD/PauseButton", "Kit/LevelUI/HUD/ScoreText"})
    EXPECT_TRUE(Find(control)->activeSelf()) << control;
  // The defaults: the slider at 70 and auto-aim off, in memory only.
  EXPECT_FLOAT_EQ(Get<Slider>(kTutor + "/SettingsStrip/MicSlider")->value, 70);
  EXPECT_EQ(GameManager::Instance()->GameDataManager->autoAim, 0);
  // The slider is voice control's stored sensitivity: the default is set there too.
  EXPECT_FLOAT_EQ(GameManager::Instance()->GameDataManager->micSensPref, 70);
  EXPECT_FALSE(Get<Image>(kTutor + "/SettingsStrip/AutoAim/On")->enabled());
}

// Four taps move the highlight through its stages; a fifth changes nothing. A held
// finger does not count, nor a second finger lifted while the first stays down.
TEST_F(GuidedTutorialTest, TheHighlightPhaseTakesFourTaps) {
  StartInYard();
  EXPECT_TRUE(Active("FullMask"));
  EXPECT_TRUE(Active("WelcomeText"));
  EXPECT_EQ(Get<Text>(kTutor + "/FullMask/TapText")->text, "Tap to continue");

  engine->input.PointerDown(0, {900, 500});
  Frames(30);
  EXPECT_EQ(Tutor().skipCount(), 0) << "a held finger counted";
  engine->input.PointerDown(1, {1200, 500});
  runner->Step();
  engine->input.PointerUp(1);
  Frames(2);
  EXPECT_EQ(Tutor().skipCount(), 0) << "a second finger counted";
  engine->input.PointerUp(0);
  runner->Step();
  EXPECT_EQ(Tutor().skipCount(), 1);
  EXPECT_FALSE(Active("WelcomeText"));
  EXPECT_TRUE(Active("SliderMask"));
  EXPECT_TRUE(Active("SliderText"));
  EXPECT_TRUE(Active("SliderArrow"));

  Tap();
  EXPECT_FALSE(Active("SliderMask"));
  EXPECT_TRUE(Active("TogglerMask"));
  EXPECT_TRUE(Active("ToggleArrow"));
  Tap();
  EXPECT_FALSE(Active("TogglerMask"));
  EXPECT_TRUE(Active("SetDefaultsText"));
  EXPECT_TRUE(Active("FullMask"));
  Tap();
  EXPECT_EQ(Tutor().skipCount(), 4);
  EXPECT_FALSE(Active("SetDefaultsText"));
  EXPECT_FALSE(Active("FullMask"));

  Tap();  // the listener has stopped
  Tutor().Skip();  // and a later call changes nothing either
  Frames(2);
  EXPECT_EQ(Tutor().skipCount(), 5);
  EXPECT_FALSE(Active("FullMask"));
  EXPECT_FALSE(Active("WelcomeText"));
  EXPECT_FALSE(Active("SliderMask"));
  int endTips = 0;
  for (const auto& s : Stages()) endTips += s == "EndTips";
  EXPECT_EQ(endTips, 1);
}

TEST(FormatPercent00, WholeNumbersOfAtLeastTwoDigits) {
  const std::pair<float, const char*> cases[] = {{0, "00"}, {7.4f, "07"}, {9.5f, "10"}, {42.49f, "42"}, {100, "100"}};
  for (auto [value, shown] : cases) EXPECT_EQ(FormatPercent00(value), shown) << value;
}

// The aim step fills while the head sweeps, never shows more than 100, and the shot
// step waits for a projectile to have existed and the level to be back in Awaiting.
TEST_F(GuidedTutorialTest, TheAimPercentageThenTheShotStep) {
  StartInYard();
  for (int i = 0; i < 4; ++i) Tap();
  ASSERT_TRUE(UntilStage("Step1b"));
  // The instruction alone, and the percentage on a line of its own below it.
  Text& text = *Get<Text>(kTutor + "/TutorText");
  Text& percent = *Get<Text>(kTutor + "/TutorText/Percent");
  EXPECT_EQ(text.text, "Watch the head: it sweeps up and down. That is your aim.");
  EXPECT_EQ(percent.text.back(), '%');
  std::vector<int> shown;
  while (!HasStage("Step2") && shown.size() < 10000) {
    runner->Step();
    ASSERT_EQ(percent.text.back(), '%');
    const int value = std::stoi(percent.text.substr(0, percent.text.size() - 1));
    if (shown.empty() || value != shown.back()) shown.push_back(value);
  }
  ASSERT_TRUE(HasStage("Step2"));
  ASSERT_FALSE(shown.empty());
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  for (int v : shown) EXPECT_LE(v, 100);
  EXPECT_EQ(shown.back(), 100);
  EXPECT_FLOAT_EQ(Tutor().angleAccumulated(), 100);

  // Awaiting without any projectile does not advance the shot step.
  Frames(120);
  ASSERT_EQ(Level().gameState(), GameState::Charged);
  EXPECT_FALSE(HasStage("StepPointShots"));
  Tap();
  ASSERT_TRUE(RunUntil([&] { return bool(Level().existingSpit); }));
  EXPECT_FALSE(Get<Vornik>("Kit/Creature/Head")->enabled()) << "the creature stays off once a spit exists";
  EXPECT_FALSE(HasStage("StepPointShots"));
  ASSERT_TRUE(UntilStage("StepPointShots"));
  EXPECT_EQ(Level().gameState(), GameState::Awaiting);
}

// The aim step samples every 0.25 s: a swing that leaves and returns between two
// samples adds nothing, while the same travel held across a sample counts.
TEST_F(GuidedTutorialTest, AnAimSwingBetweenTwoSamplesAddsNothing) {
  StartInYard();
  for (int i = 0; i < 4; ++i) Tap();
  ASSERT_TRUE(UntilStage("Step1b"));
  Vornik& head = *Get<Vornik>("Kit/Creature/Head");
  head.SetEnabled(false);  // the test holds the aim
  head.angle = 30;
  Frames(20);
  // Find a sample: the first frame in which a small step of the aim is counted.
  const float before = Tutor().angleAccumulated();
  head.angle = 33;
  ASSERT_TRUE(RunUntil([&] { return Tutor().angleAccumulated() != before; }, 20));
  const float sampled = Tutor().angleAccumulated();
  EXPECT_NEAR(sampled - before, 3 / 1.5f, 1e-4);
  // Up by 30 and back again within the next 0.25 s.
  head.angle = 63;
  Frames(10);
  head.angle = 33;
  Frames(30);
  EXPECT_FLOAT_EQ(Tutor().angleAccumulated(), sampled);
  // Held up there across a sample, the same swing counts twice: up and down.
  head.angle = 63;
  Frames(20);
  head.angle = 33;
  Frames(20);
  EXPECT_NEAR(Tutor().angleAccumulated() - sampled, 2 * 30 / 1.5f, 1e-3);
  EXPECT_FALSE(HasStage("Step2"));
}

// The swipe step counts a camera move with exactly one finger down; a pinch, whose two
// fingers move the camera too, does not.
TEST_F(GuidedTutorialTest, APinchIsNoSwipe) {
  Launch({}, kGuidedFromMenu);
  ASSERT_TRUE(UntilStage("Step3"));
  Frames(70);
  Camera& cam = *Camera::main();
  const float x = cam.transform().position().x;
  const float ortho = cam.orthographicSize;
  engine->input.PointerDown(0, {700, 540});
  engine->input.PointerDown(1, {1200, 540});
  runner->Step();
  for (int i = 1; i <= 20; ++i) {
    engine->input.PointerMove(0, {700.0f - 10 * i, 540});
    engine->input.PointerMove(1, {1200.0f + 10 * i, 540});
    // The camera also moves sideways while both fingers are down (as at a level's end,
    // where the view is held inside the bounds).
    Vec3 p = cam.transform().position();
    cam.transform().SetPosition({p.x + 0.05f, p.y, p.z});
    runner->Step();
  }
  EXPECT_NE(cam.orthographicSize, ortho) << "the pinch zoomed";
  EXPECT_NE(cam.transform().position().x, x);
  EXPECT_FALSE(HasStage("Step4"));
  engine->input.PointerUp(1);
  engine->input.PointerUp(0);
  Frames(2);
  EXPECT_FALSE(HasStage("Step4"));
  // The same camera, dragged with one finger, passes the step.
  engine->input.PointerDown(0, {1200, 540});
  runner->Step();
  for (int i = 1; i <= 10 && !HasStage("Step4"); ++i) {
    engine->input.PointerMove(0, {1200.0f - 40 * i, 540});
    runner->Step();
  }
  engine->input.PointerUp(0);
  runner->Step();
  EXPECT_TRUE(HasStage("Step4"));
}

// The top-up adds a marker only at exactly one marker left, and stops for good at the
// level's end screen.
TEST_F(GuidedTutorialTest, TheTopUpAddsAtExactlyOneMarkerAndNeverAfterTheEndScreen) {
  StartInYard();
  for (int i = 0; i < 4; ++i) Tap();
  ASSERT_TRUE(UntilStage("ReloadListener"));
  ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged; }));  // its charge took a marker
  Frames(2);
  auto& markers = Level().shotsRemaining;
  auto added = [&] { return Named("marker").size(); };
  struct Case {
    size_t before;
    size_t after;
  };
  for (Case c : {Case{2, 2}, Case{1, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.before);
    while (markers.size() > c.before) markers.pop_back();
    const size_t was = added();
    runner->Step();
    EXPECT_EQ(markers.size(), c.after);
    EXPECT_EQ(added() - was, c.after - c.before);
    if (c.after > c.before) {
      ASSERT_TRUE(markers.back());
      EXPECT_EQ(markers.back()->transform().position(), Tutor().topUpPosition);  // beside the marker row
    }
  }
  markers.clear();
  markers.push_back(Get<ShotRemaining>("Shot1"));
  Level().SetGameState(GameState::EndScreen);
  runner->Step();
  const size_t was = added();
  Level().SetGameState(GameState::Aired);  // off the end screen again: the top-up has ended
  Frames(3);
  EXPECT_EQ(markers.size(), 1u);
  EXPECT_EQ(added(), was);
}

}  // namespace
}  // namespace vornik
