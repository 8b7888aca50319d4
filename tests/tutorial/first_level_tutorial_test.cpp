// The first level's tutorial and the intro before it, played headless: from the home
// panel through the intro into level 1-1, every step of the tutorial with the input it
// asks for, then a win stored in season 1's first record; the aim thresholds, early
// control presses, and a skip of the intro at every beat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/cam_controller.h"
#include "engine/scene/enum_names.h"
#include "core/build_layout.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/vornik.h"
#include "support/widget_touch.h"
#include "tutorial/tutor_level1.h"
#include "tutorial_fixture.h"

namespace vornik {
namespace {

const std::string kTutor = "Tutorial";

class FirstLevelTutorialTest : public testing::ShippedGame {
 public:
  TutorLevel1& Tutor() const { return *Get<TutorLevel1>(kTutor); }
  Vornik& Head() const { return *Get<Vornik>("Kit/Creature/Head"); }
  void Touch(const std::string& path) {
    Frames(20);
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find(path))) << path;
  }
  void Tap(Vec2 at = {960, 540}) {
    engine->input.PointerDown(0, at);
    runner->Step();
    engine->input.PointerUp(0);
    runner->Step();
  }
  bool ImageShown(const std::string& path) const { return Get<Image>(kTutor + "/" + path)->enabled(); }
};

// "Episode 1", the first level: the intro plays its beats and hands over to level 1-1
// 10.4 s after frzbyFinish; the tutorial then runs through Step7 with the input each
// step asks for, and a win lands in season 1's first record.
TEST_F(FirstLevelTutorialTest, FromEpisodeOneThroughTheIntroAndTheTutorialToAWin) {
  Launch({});
  Touch("Canvas/HomePanel/SeasonButton");
  Touch("Canvas/LevelSelectPanel/Box/Grid/Level1");
  ASSERT_TRUE(RunUntil([&] { return Scene() == kIntroScene; }));
  ASSERT_TRUE(RunUntil([&] { return Scene() == kSceneAfterIntro; }, 60 * 30));
  std::vector<std::string> beats;
  double frzby = 0, handedOver = 0;
  for (const auto& e : events) {
    if (e["event"] == "cutscene") beats.push_back(e["beat"]);
    if (e["event"] == "cutscene" && e["beat"] == "frzbyFinish") frzby = e["time"].get<double>();
    if (e["event"] == "scene" && e["index"] == kSceneAfterIntro) handedOver = e["time"].get<double>();
  }
  EXPECT_EQ(beats, (std::vector<std::string>{"fadeout", "entry1", "frzbyFinish", "clouds", "glows", "scare", "run", "fadein"}));
  EXPECT_NEAR(handedOver - frzby, 10.4, 1.5 / 60);

  ASSERT_TRUE(UntilStage("Step1"));
  EXPECT_TRUE(Head().cantSpit);
  ASSERT_TRUE(UntilStage("Step2"));
  EXPECT_FALSE(Head().cantSpit);
  Frames(67);  // a shot over the tower: the level goes on
  Tap();
  ASSERT_TRUE(UntilStage("Step3"));
  ASSERT_NE(Level().gameState(), GameState::EndScreen);
  Frames(70);
  Swipe();
  ASSERT_TRUE(UntilStage("Step4", 10));
  Frames(70);
  Pinch();
  ASSERT_TRUE(UntilStage("Step5", 10));
  Frames(70);
  EXPECT_FALSE(ImageShown("Instruction/Picture"));
  EXPECT_TRUE(ImageShown("SliderArrow/Arrow"));
  Touch(kTutor + "/Strip/MicSlider");
  ASSERT_TRUE(UntilStage("FiveOne", 10));
  EXPECT_FLOAT_EQ(GameManager::Instance()->GameDataManager->micSensPref, Get<Slider>(kTutor + "/Strip/MicSlider")->value)
      << "the slider sets voice control's sensitivity";
  EXPECT_FALSE(ImageShown("SliderArrow/Arrow"));
  EXPECT_TRUE(ImageShown("PauseArrow/Arrow"));

  Touch("Kit/LevelUI/HUD/PauseButton");
  ASSERT_TRUE(UntilStage("FiveTwo", 10));
  EXPECT_EQ(Level().gameState(), GameState::Paused);
  EXPECT_TRUE(ImageShown("SettingsArrow/Arrow"));
  Touch("Kit/LevelUI/PauseMenuPanel/Box/ResumeButton");
  Touch(kTutor + "/Strip/SettingsButton");
  ASSERT_TRUE(UntilStage("FiveThree", 10));
  EXPECT_TRUE(Find(kTutor + "/SettingsCard")->activeSelf());
  Touch(kTutor + "/SettingsCard/Box/CloseButton");
  EXPECT_FALSE(Find(kTutor + "/SettingsCard")->activeSelf());
  Touch(kTutor + "/Strip/AutoAim");
  ASSERT_TRUE(UntilStage("Step6", 10));
  for (const char* arrow : {"PauseArrow/Arrow", "SettingsArrow/Arrow", "ToggleArrow/Arrow"})
    EXPECT_FALSE(ImageShown(arrow)) << arrow;
  EXPECT_FALSE(Find("Kit/LevelUI/HUD/HighScoreText")->activeSelf());
  ASSERT_TRUE(UntilStage("done"));
  EXPECT_TRUE(Find("Kit/LevelUI/HUD/HighScoreText")->activeSelf());
  const std::vector<std::string> expected = {"StartTuto", "ReloadListener", "Step1", "Step2", "Step3", "Step4", "Step5",
                                             "FiveOne", "FiveTwo", "FiveThree", "Step6", "Step7", "done"};
  EXPECT_EQ(Stages(), expected);

  // And the level itself: shots at the tower, each at another point of the sweep (the
  // enemy hides under the deck), until one brings it down.
  for (int attempt = 0; attempt < 24 && Named("result").empty(); ++attempt) {
    ASSERT_TRUE(RunUntil([&] { return Level().gameState() == GameState::Charged || !Named("result").empty(); },
                         60 * 30))
        << EnumName(Level().gameState());
    if (!Named("result").empty()) break;
    const float aim = 12.0f + static_cast<float>((attempt * 7) % 40);
    ASSERT_TRUE(RunUntil([&] { return Head().angle >= aim && Head().angle <= aim + 3 && !Head().upwards; }, 60 * 10));
    Tap();
    RunUntil([&] { return !Named("result").empty() || Level().gameState() == GameState::Awaiting; }, 60 * 30);
  }
  ASSERT_EQ(Named("result").size(), 1u);
  EXPECT_EQ(Named("result")[0]["outcome"], "win");
  const GameData& data = GameManager::Instance()->GameDataManager->liveData;
  EXPECT_EQ(data.seasons[1].levels[0].score, Named("result")[0]["score"].get<int>());
  EXPECT_EQ(data.seasons[0].levels[0].score, 0);
}

// Every text of the tutorial reads in the loaded language: the instructions as each
// step sets them, the aim hints and the settings card. The aim and shot steps speak of
// touch while voice control is off and of the voice while it is on.
TEST_F(FirstLevelTutorialTest, TheTutorialSpeaksTheLoadedLanguage) {
  struct Case {
    const char* lang;
    int voice;
    const char* aim;
    const char* shoot;
  };
  for (Case c : {Case{"de", 0, "Sieh zu, wie der Kopf auf und ab schwenkt: Das ist dein Ziel", "Tippe, um zu spucken"},
                 Case{"de", 1, "Ziele mit deiner leisen Stimme",
                      "Jetzt ein kurzer, scharfer Laut \u2013 Profi-Tipp: Spuck auf den Bildschirm"},
                 Case{"en", 0, "Watch the head sweep up and down: that is your aim", "Tap to spit"},
                 Case{"en", 1, "use your soft voice to aim", "now give a sharp sound, protip: spit on your screen"},
                 Case{"fr", 0, "Regardez la t\u00eate monter et descendre : c'est votre vis\u00e9e",
                      "Touchez l'\u00e9cran pour cracher"},
                 Case{"fr", 1, "visez avec votre voix douce", "maintenant un son sec \u2013 astuce : crachez sur votre \u00e9cran"}}) {
    SCOPED_TRACE(std::string(c.lang) + (c.voice ? " voice" : " touch"));
    language = c.lang;
    Launch({kSceneAfterIntro, std::nullopt});
    GameManager::Instance()->GameDataManager->voiceControl = c.voice;
    ASSERT_TRUE(UntilStage("Step1"));
    EXPECT_EQ(Get<Text>(kTutor + "/Instruction")->text, c.aim);
    if (std::string(c.lang) == "de") {
      EXPECT_EQ(Get<Text>(kTutor + "/AimHintUp/Caption")->text, "h\u00f6her\u2026");
      Find(kTutor + "/SettingsCard")->SetActive(true);
      EXPECT_EQ(Get<Text>(kTutor + "/SettingsCard/Box/Header")->text, "Einstellungen");
      EXPECT_EQ(Get<Text>(kTutor + "/SettingsCard/Box/CloseButton/Label")->text, "Schlie\u00dfen");
    }
    Tutor().FiveOneComp();
    Tutor().fiveTwoComp();
    Tutor().fiveThreeComp();
    ASSERT_TRUE(UntilStage("Step2"));
    EXPECT_TRUE(RunUntil([&] { return Get<Text>(kTutor + "/Instruction")->text == c.shoot; }, 60 * 5));
  }
}

// The aim step: the thresholds are inclusive, 25 only counts once 50 was reached, and
// the hints swap in the very frame the aim reaches 50.
TEST_F(FirstLevelTutorialTest, TheAimStepNeedsExactlyFiftyThenExactlyTwentyFive) {
  Launch({kSceneAfterIntro, std::nullopt});
  ASSERT_TRUE(UntilStage("Step1"));
  Vornik& head = Head();
  head.SetEnabled(false);  // the test holds the aim
  GameObject& hint1 = *Find(kTutor + "/AimHintUp");
  EXPECT_TRUE(hint1.activeSelf());
  for (float a : {25.0f, 10.0f, 49.99f, 25.0f}) {
    head.angle = a;
    Frames(3);
  }
  EXPECT_FALSE(HasStage("Step2"));
  EXPECT_TRUE(hint1.activeSelf());
  head.angle = 50;
  runner->Step();
  EXPECT_FALSE(hint1.activeSelf());
  ASSERT_TRUE(Find(kTutor + "/AimHintDown"));
  EXPECT_TRUE(Find(kTutor + "/AimHintDown")->activeSelf());
  head.angle = 25.01f;
  Frames(3);
  EXPECT_FALSE(HasStage("Step2"));
  head.angle = 25;
  runner->Step();
  EXPECT_TRUE(HasStage("Step2"));
  runner->Step();
  EXPECT_FALSE(Find(kTutor + "/AimHintDown")) << "the second hint is destroyed with the step";
}

// A control pressed before its step lets that step pass in the frame it starts: with
// all three pressed early, the slider change runs through to the closing instruction
// at once.
TEST_F(FirstLevelTutorialTest, ControlsPressedEarlyPassAtOnce) {
  Launch({kSceneAfterIntro, std::nullopt});
  Tutor().FiveOneComp();
  Tutor().fiveTwoComp();
  Tutor().fiveThreeComp();
  ASSERT_TRUE(UntilStage("Step2"));
  Frames(67);
  Tap();
  ASSERT_TRUE(UntilStage("Step3"));
  Frames(70);
  Swipe();
  ASSERT_TRUE(UntilStage("Step4", 10));
  Frames(70);
  Camera::main()->orthographicSize += 0.25f;  // any change of the size counts
  ASSERT_TRUE(UntilStage("Step5", 3));
  Frames(70);
  const size_t before = Named("tutorial").size();
  Get<Slider>(kTutor + "/Strip/MicSlider")->SetValue(20);
  runner->Step();
  const auto stages = Stages();
  ASSERT_EQ(stages.size(), before + 4);
  EXPECT_EQ(std::vector<std::string>(stages.end() - 4, stages.end()),
            (std::vector<std::string>{"FiveOne", "FiveTwo", "FiveThree", "Step6"}));
}

// A skip at any beat of the intro loads scene 2 at once; no later beat runs.
TEST_F(FirstLevelTutorialTest, TheIntroSkippedAtAnyBeatLoadsSceneTwoAtOnce) {
  for (const std::string beat : {"fadeout", "entry1", "frzbyFinish", "clouds", "glows", "scare", "run", "fadein"}) {
    SCOPED_TRACE(beat);
    Launch({kIntroScene, std::nullopt});
    ASSERT_TRUE(RunUntil([&] {
      for (const auto& e : Named("cutscene"))
        if (e["beat"] == beat) return true;
      return false;
    }, 60 * 30));
    const size_t beatsSoFar = Named("cutscene").size();
    GameObject* skip = Find("Canvas/SkipButton");
    ASSERT_TRUE(skip);
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, skip));
    EXPECT_EQ(Scene(), kSceneAfterIntro);
    Frames(60 * 12);
    EXPECT_EQ(Named("cutscene").size(), beatsSoFar);
    EXPECT_EQ(Scene(), kSceneAfterIntro);
  }
}

}  // namespace
}  // namespace vornik
