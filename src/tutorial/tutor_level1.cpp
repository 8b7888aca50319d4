/*
 * Runs the lessons as a chain of sequences: a step shows its instruction, polls the creature,
 * level, camera, slider or a control's flag once a frame, and starts its successor when the player
 * has done what was asked. Two more sequences run beside the chain from Start, the shot top-up and
 * a watcher for the level's end. The watcher can cut the chain at a wait, so no step may count on
 * reaching its last line.
 */
#include "tutorial/tutor_level1.h"

#include "camera/cam_controller.h"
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
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "engine/audio/microphone.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/shot_top_up.h"

namespace vornik {

VORNIK_COMPONENT(TutorLevel1, VORNIK_FIELD(tutorText).Required(), VORNIK_FIELD(tutorTextAnimator).Required(), VORNIK_FIELD(vornik).Required(),
                 VORNIK_FIELD(levelManager).Required(), VORNIK_FIELD(micSlider).Required(), VORNIK_FIELD(tutorImg).Required(),
                 VORNIK_FIELD(tutorArrow).Required(), VORNIK_FIELD(tutorMic), VORNIK_FIELD(tutorTap), VORNIK_FIELD(tutorSwipe), VORNIK_FIELD(tutorZoom),
                 VORNIK_FIELD(arrowPaus).Required(), VORNIK_FIELD(arrowSet).Required(), VORNIK_FIELD(arrowTog).Required(), VORNIK_FIELD(toEnable),
                 VORNIK_FIELD(aShot).Required(), VORNIK_FIELD(topUpPosition), VORNIK_FIELD(tutohint1).Required(), VORNIK_FIELD(tutohint2).Required());

VORNIK_HANDLERS(TutorLevel1, VORNIK_HANDLER(FiveOneComp), VORNIK_HANDLER(fiveTwoComp),
                VORNIK_HANDLER(fiveThreeComp));

namespace {

const WaitForSeconds kOneSec(1);
const WaitForSeconds kTwoSec(2);
const WaitForSeconds kThreeSec(3);

}  // namespace

void TutorLevel1::Stage(const char* name) { TraceTutorialStage(engine(), "first-level", name); }

void TutorLevel1::Say(const char* key) {
  tutorText->text = LoadedTexts().Text(key);
  tutorTextAnimator->SetTrigger("fadein");
}

bool VoiceControlOn(Engine& engine) {
  if (Microphone::Of(engine).forcesVoiceControl()) return true;
  const GameManager* gm = GameManager::Instance();
  // Without a game manager or its data the answer is no, and the touch texts are used.
  return gm && gm->GameDataManager && gm->GameDataManager->voiceControl != 0;
}

void TutorLevel1::ShowPicture(bool shown) {
  tutorImg->SetEnabled(shown);
  if (auto* rect = tutorText->gameObject().GetComponent<RectTransform>())
    rect->anchoredPosition.x = shown ? textBesidePicture_ : 0;
}

void TutorLevel1::Start() {
  mainCam_ = Camera::main();
  // Kept before Step5 hides the picture, which writes 0 over this x; ShowPicture could not put the
  // text back otherwise.
  if (auto* rect = tutorText->gameObject().GetComponent<RectTransform>()) textBesidePicture_ = rect->anchoredPosition.x;
  StartSequence(StartTuto());
  Stage("ReloadListener");
  StartSequence(ShotTopUp(levelManager, aShot, topUpPosition));
  StartSequence(AtLevelEnd(levelManager, [this] { EndWithTheLevel(); }));
}

void TutorLevel1::EndWithTheLevel() {
  CloseAtLevelEnd(gameObject(), toEnable);
  // The watcher outlives the closing tour, so a level that ends later comes here with "done"
  // already traced; the clean-up still runs, but the trace line is not written twice.
  if (!done_) {
    done_ = true;
    Stage("done");
  }
  StopAllSequences();  // the step chain, the top-up, and the caller of this very call
}

Sequence TutorLevel1::StartTuto() {
  Stage("StartTuto");
  co_await kThreeSec;
  StartSequence(Step1());
}

Sequence TutorLevel1::Step1() {
  Stage("Step1");
  // Latches when the aim reaches 50 degrees, so that falling below 50 afterwards loses nothing.
  // With angles 20, 52, 40, 24: 20 does nothing, although it is under 25; at 52 the first hint
  // goes and the second appears in the same frame; 40 keeps waiting; 24 ends the step.
  bool hit25once = false;
  vornik->cantSpit = true;
  // Read once for both picture and text, so that the two agree; Step2 asks again and picks up a
  // changed setting.
  const bool voice = VoiceControlOn(engine());
  tutorImg->sprite = voice || !tutorTap ? tutorMic : tutorTap;
  Say(voice ? "TUTOR1_AIM_TEXT" : "TUTOR1_AIM_TOUCH_TEXT");
  tutohint1->SetActive(true);
  for (;;) {
    if (vornik->angle >= 50) {
      hit25once = true;
      if (tutohint1->activeSelf()) tutohint1->SetActive(false);
    }
    if (hit25once) {
      if (!tutohint2->activeSelf()) tutohint2->SetActive(true);
      if (vornik->angle <= 25) break;
    }
    co_await WaitForFrame{};
  }
  tutorTextAnimator->SetTrigger("fadeout");
  Destroy(tutohint2.Get());
  StartSequence(Step2());
}

Sequence TutorLevel1::Step2() {
  Stage("Step2");
  vornik->cantSpit = false;
  // The level may already be Awaiting or Charged before the player shoots, so the state counts
  // only after a shot has been seen in existence.
  bool passed = false;
  co_await kOneSec;
  Say(VoiceControlOn(engine()) ? "TUTOR1_SHOOT_TEXT" : "TUTOR1_SHOOT_TOUCH_TEXT");
  for (;;) {
    if (levelManager->existingSpit) passed = true;
    const GameState state = levelManager->gameState();
    if (passed && (state == GameState::Awaiting || state == GameState::Charged)) break;
    co_await WaitForFrame{};
  }
  tutorTextAnimator->SetTrigger("fadeout");
  StartSequence(Step3());
}

Sequence TutorLevel1::Step3() {
  Stage("Step3");
  vornik->SetEnabled(false);  // the lessons' touches spend no shot, until the closing instruction
  co_await kOneSec;
  // Taken after the pause, so earlier camera movement does not count. The wait needs both in one
  // frame: an x other than this one and exactly one finger down.
  const float savedX = mainCam_->transform().position().x;
  tutorImg->sprite = tutorSwipe;
  Say("TUTOR1_SWIPE_TEXT");  // "Swipe to navigate"
  while (!(mainCam_->transform().position().x != savedX && input().touchCount() == 1)) co_await WaitForFrame{};
  tutorTextAnimator->SetTrigger("fadeout");
  StartSequence(Step4());
}

Sequence TutorLevel1::Step4() {
  Stage("Step4");
  co_await kOneSec;
  // Compared exactly: the size stays equal to this copy until something writes it, so the smallest
  // zoom, in or out, ends the step.
  const float savedOrhto = mainCam_->orthographicSize;
  tutorImg->sprite = tutorZoom;
  Say("TUTOR1_PINCH_TEXT");  // "Pinch to Zoom In or Out"
  while (mainCam_->orthographicSize == savedOrhto) co_await WaitForFrame{};
  tutorTextAnimator->SetTrigger("fadeout");
  StartSequence(Step5());
}

Sequence TutorLevel1::Step5() {
  Stage("Step5");
  co_await kOneSec;
  const float savedMLevel = micSlider->value;
  ShowPicture(false);
  Say("TUTOR1_MICSENS_TEXT");  // "Adjust microphone sensitivity"
  tutorArrow->SetEnabled(true);
  while (micSlider->value == savedMLevel) co_await WaitForFrame{};
  tutorTextAnimator->SetTrigger("fadeout");
  tutorArrow->SetEnabled(false);
  StartSequence(FiveOne());
  arrowPaus->SetEnabled(true);
}

Sequence TutorLevel1::FiveOne() {
  Stage("FiveOne");
  // This one instruction serves all three presses: FiveTwo and FiveThree only move the arrow on,
  // and FiveThree fades the text out.
  Say("TUTOR1_PRESS_TEXT");  // press the control the arrow points at
  while (!fiveOne_) co_await WaitForFrame{};
  StartSequence(FiveTwo());
  arrowPaus->SetEnabled(false);
  arrowSet->SetEnabled(true);
}

Sequence TutorLevel1::FiveTwo() {
  Stage("FiveTwo");
  while (!fiveTwo_) co_await WaitForFrame{};
  StartSequence(FiveThree());
  arrowSet->SetEnabled(false);
  arrowTog->SetEnabled(true);
}

Sequence TutorLevel1::FiveThree() {
  Stage("FiveThree");
  while (!fiveThree_) co_await WaitForFrame{};
  tutorTextAnimator->SetTrigger("fadeout");
  StartSequence(Step6());
  arrowTog->SetEnabled(false);
}

Sequence TutorLevel1::Step6() {
  Stage("Step6");
  co_await kOneSec;
  // Ends the pause begun in Step3. Shooting needs no further release, since Step2 has already
  // cleared `cantSpit`.
  vornik->SetEnabled(true);
  Say("TUTOR1_COMPLETE_TEXT");  // "Complete the level"
  co_await kTwoSec;
  tutorTextAnimator->SetTrigger("fadeoutnormal");
  StartSequence(Step7());
}

Sequence TutorLevel1::Step7() {
  Stage("Step7");
  Ref<CamController> cam = mainCam_->gameObject().GetComponent<CamController>();
  // Timed from here: the hidden objects appear after 1 s, while the camera's target is the
  // right-hand point, and after 4 s it is sent to the left-hand one.
  cam->Focus(levelManager->togglePointRight.Get());
  co_await kOneSec;
  for (const Ref<GameObject>& o : toEnable)
    if (o) o->SetActive(true);
  co_await kThreeSec;
  cam->Focus(levelManager->togglePointLeft.Get());
  done_ = true;
  Stage("done");
}

}  // namespace vornik
