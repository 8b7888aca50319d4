/*
 * Leads the player through two phases that advance differently. In the first, Skip counts calls
 * and each of the first four runs one highlight stage; the calls come from TouchListener, which
 * polls for a lifted finger, or from the registered handler. The fourth stage, EndTips, stops the
 * listener and starts the second phase, a chain of sequences in which each step polls or waits and
 * then starts the next. The creature is switched off and on along the way, so the steps depend on
 * their order. A watcher started in Start can end either phase when the level ends.
 */
#include "tutorial/tutorv2.h"

#include <algorithm>
#include <cmath>

#include "camera/cam_controller.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"
#include "level/vornik.h"
#include "tutorial/shot_top_up.h"

namespace vornik {

VORNIK_COMPONENT(Tutorv2, VORNIK_FIELD(fullMask).Required(), VORNIK_FIELD(tapText).Required(), VORNIK_FIELD(welcomeText).Required(),
                 VORNIK_FIELD(sliderMask).Required(), VORNIK_FIELD(sliderText).Required(), VORNIK_FIELD(sliderArrow).Required(),
                 VORNIK_FIELD(togglerMask).Required(), VORNIK_FIELD(toggleText).Required(), VORNIK_FIELD(toggleArrow).Required(),
                 VORNIK_FIELD(setDefaultsText).Required(), VORNIK_FIELD(micSlider).Required(), VORNIK_FIELD(autoAimOn).Required(),
                 VORNIK_FIELD(vornik).Required(), VORNIK_FIELD(levelManager).Required(), VORNIK_FIELD(tutorText).Required(),
                 VORNIK_FIELD(percentText).Required(), VORNIK_FIELD(tutorTextAnimator).Required(), VORNIK_FIELD(micInputAnimator).Required(), VORNIK_FIELD(aShot).Required(), VORNIK_FIELD(topUpPosition),
                 VORNIK_FIELD(swipeAnimator).Required(), VORNIK_FIELD(pointShotsAnimator).Required(), VORNIK_FIELD(toEnable));

VORNIK_HANDLERS(Tutorv2, VORNIK_HANDLER(Skip));

namespace {

const WaitForSeconds kOneSec(1);
const WaitForSeconds kHalfSec(0.5f);
const WaitForSeconds kThreeSec(3);
const WaitForSeconds kWelcomeDelay(3.5f);

// The text is set before the object is activated, so the label never comes up with its former
// words.
void Show(Text& label, const std::string& text) {
  label.text = text;
  label.gameObject().SetActive(true);
}

void Hide(const Ref<GameObject>& o) { o->SetActive(false); }
void Hide(const Ref<Text>& t) { t->gameObject().SetActive(false); }

}  // namespace

// The zero is added after rounding, and to 0 through 9 only: 9.4 gives "09", 9.5 gives "10", and
// -3 gives "-3". As 99.6 gives "100", the display can read full slightly before the sum is.
std::string FormatPercent00(float value) {
  const long n = std::lround(value);
  return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

void Tutorv2::Stage(const std::string& name) { TraceTutorialStage(engine(), "guided", name); }

// The camera's object must carry a CamController: the lookup is dereferenced untested.
CamController& Tutorv2::MainRig() const { return *mainCam_->gameObject().GetComponent<CamController>(); }

void Tutorv2::Start() {
  mainCam_ = Camera::main();
  vornik->SetEnabled(false);
  StartSequence(StartHighlights());
  StartSequence(AtLevelEnd(levelManager, [this] { EndWithTheLevel(); }));
}

void Tutorv2::EndWithTheLevel() {
  CloseAtLevelEnd(gameObject(), toEnable);
  // A level that ends after the closing tour still gets the clean-up, but "done" has been traced
  // by then and is not traced again.
  if (!done_) {
    done_ = true;
    Stage("done");
  }
  StopAllSequences();  // the step chain, the listeners, and the caller of this very call
}

Sequence Tutorv2::StartHighlights() {
  co_await kWelcomeDelay;
  Welcome();
}

void Tutorv2::Welcome() {
  Stage("Welcome");
  const LanguageTemplate& texts = LoadedTexts();
  // Only the text is set here; unlike the other labels, this one is not activated or hidden by
  // name in the stages.
  tapText->text = texts.TUTORIAL_H_TAP_TEXT;
  fullMask->SetActive(true);
  Show(*welcomeText, texts.TUTORIAL_H_WELCOME_TEXT);
  // The handle is kept because EndTips has to stop this one sequence while the level-end watcher
  // runs on.
  TouchListenerRef = StartSequence(TouchListener());
}

Sequence Tutorv2::TouchListener() {
  for (;;) {
    const Input& in = input();
    if (in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Ended) Skip();
    co_await WaitForFrame{};
  }
}

void Tutorv2::Skip() {
  // The count goes up before the stage runs: the fourth call finds 3, leaves 4 and runs EndTips.
  // The handler can still call after the listener has stopped; such calls fall to the default
  // case.
  switch (skipCount_++) {
    case 0: HighlightSlider(); break;
    case 1: HighlightToggle(); break;
    case 2: InformSetDefaults(); break;
    case 3: EndTips(); break;
    default: break;  // the phase is over
  }
}

void Tutorv2::HighlightSlider() {
  Stage("HighlightSlider");
  Hide(welcomeText);
  sliderMask->SetActive(true);
  Show(*sliderText, LoadedTexts().TUTORIAL_H_SLIDER_TEXT);
  sliderArrow->SetActive(true);
}

void Tutorv2::HighlightToggle() {
  Stage("HighlightToggle");
  Hide(sliderMask);
  Hide(sliderText);
  Hide(sliderArrow);
  togglerMask->SetActive(true);
  Show(*toggleText, LoadedTexts().TUTORAL_H_TOGGLE_TEXT);
  toggleArrow->SetActive(true);
}

void Tutorv2::InformSetDefaults() {
  Stage("InformSetDefaults");
  Hide(toggleText);
  Hide(togglerMask);
  Hide(toggleArrow);
  // This stage only announces the defaults; the next call of Skip applies them, in EndTips.
  Show(*setDefaultsText, LoadedTexts().TUTORIAL_H_INFORMDEFAULTS_TEXT);
}

void Tutorv2::EndTips() {
  Stage("EndTips");
  micSlider->SetValue(70);
  // The mark is switched off together with the value below, so that the toggle shows what is in
  // force. The game manager and its data must exist by now, as neither is tested.
  autoAimOn->SetEnabled(false);
  GameManager::Instance()->GameDataManager->autoAim = 0;  // the preference store is not written
  Hide(setDefaultsText);
  Hide(fullMask);
  StopSequence(TouchListenerRef);  // the caller of this very call: it never runs again
  StartSequence(StartActualTuto());
}

Sequence Tutorv2::StartActualTuto() {
  Stage("StartActualTuto");
  co_await kHalfSec;
  Stage("ReloadListener");
  StartSequence(ShotTopUp(levelManager, aShot, topUpPosition));
  StartSequence(Step1b());
}

Sequence Tutorv2::Step1b() {
  Stage("Step1b");
  vornik->SetEnabled(true);
  vornik->cantSpit = true;
  // The sweep is measured from the present angle, so the first sample adds 0 rather than counting
  // the angle the aim already had.
  angleCached_ = vornik->angle;
  tutorText->text = LoadedTexts().TUTORIAL_STEP1_TEXT;
  percentText->text = "00%";
  micInputAnimator->SetTrigger("micinput");
  tutorTextAnimator->SetTrigger("fadein");
  for (;;) {
    // Movement in both directions adds up: from 10 degrees to 40 adds 30 / 1.5 = 20, and back to
    // 10 adds another 20, making 40%. A swing that returns between two samples is not seen. The
    // clamp makes the sum stop at exactly 100, which the exit test relies on.
    angleAccumulated_ = std::clamp(angleAccumulated_ + std::fabs(vornik->angle - angleCached_) / 1.5f, 0.0f, 100.0f);
    angleCached_ = vornik->angle;
    percentText->text = FormatPercent00(angleAccumulated_) + "%";
    co_await quarter;
    // Tested after the wait, so that "100%" stays up for a quarter of a second before the step
    // closes.
    if (angleAccumulated_ >= 100) break;
  }
  tutorTextAnimator->SetTrigger("fadeout");
  micInputAnimator->SetTrigger("goback");
  StartSequence(Step2());
}

Sequence Tutorv2::Step2() {
  Stage("Step2");
  vornik->cantSpit = false;
  // Awaiting counts only once a shot has been seen; otherwise a level already in that state would
  // end the step before the player shoots. The flag also limits switching the creature off to a
  // single time, and it then stays off until Step4.
  bool passed = false;
  co_await kOneSec;
  tutorText->text = LoadedTexts().TUTORIAL_STEP2_TEXT;
  percentText->text.clear();  // the aim step's line goes with it
  tutorTextAnimator->SetTrigger("fadein");
  micInputAnimator->SetTrigger("micinput");
  for (;;) {
    if (levelManager->existingSpit && !passed) {
      passed = true;
      vornik->SetEnabled(false);  // no aiming or firing until the closing tour
    }
    if (passed && levelManager->gameState() == GameState::Awaiting) break;
    co_await WaitForFrame{};
  }
  tutorTextAnimator->SetTrigger("fadeout");
  micInputAnimator->SetTrigger("goback");
  StartSequence(StepPointShots());
}

Sequence Tutorv2::StepPointShots() {
  Stage("StepPointShots");
  co_await kOneSec;
  // This step asks nothing of the player: it passes on time alone, 1 s of pause and 3 s of
  // showing.
  MainRig().Focus(levelManager->togglePointLeft.Get());
  tutorText->text = LoadedTexts().TUTORIAL_STEPPOINTS_TEXT;
  tutorTextAnimator->SetTrigger("fadein");
  pointShotsAnimator->SetTrigger("pointat");
  co_await kThreeSec;
  pointShotsAnimator->SetTrigger("goback");
  tutorTextAnimator->SetTrigger("fadeout");
  StartSequence(Step3());
}

Sequence Tutorv2::Step3() {
  Stage("Step3");
  // The swipe is measured from the x at the step's start, before the pause. A changed x is not
  // enough by itself: exactly one finger must be down in the same frame.
  const float savedX = mainCam_->transform().position().x;
  co_await kOneSec;
  tutorText->text = LoadedTexts().TUTORIAL_STEP3_TEXT;
  tutorTextAnimator->SetTrigger("fadein");
  swipeAnimator->SetTrigger("swipemotion");
  while (!(mainCam_->transform().position().x != savedX && input().touchCount() == 1)) co_await WaitForFrame{};
  tutorTextAnimator->SetTrigger("fadeout");
  swipeAnimator->SetTrigger("goback");
  StartSequence(Step4());
}

Sequence Tutorv2::Step4() {
  Stage("Step4");
  Ref<CamController> cam = &MainRig();
  // Timed from here: the text and the creature come at 1 s, the hidden objects at 2 s, and at 5 s
  // the camera is sent to the left-hand point.
  cam->Focus(levelManager->togglePointRight.Get());
  co_await kOneSec;
  tutorText->text = LoadedTexts().TUTORIAL_STEP4_TEXT;
  vornik->SetEnabled(true);
  tutorTextAnimator->SetTrigger("fadein");
  co_await kOneSec;
  for (const Ref<GameObject>& o : toEnable)
    if (o) o->SetActive(true);
  co_await kThreeSec;
  cam->Focus(levelManager->togglePointLeft.Get());
  // Set with the trace, so that EndWithTheLevel, whose watcher is still running, does not trace it
  // a second time.
  done_ = true;
  Stage("done");
}

}  // namespace vornik
