#pragma once
// The tutorial of the first level. It needs no caller: 3 s after its scene starts it
// asks the player, one instruction at a time in the loaded language, to let the aim
// reach 50 degrees and come back to 25 or below, to shoot, to swipe the camera, to
// pinch, to move the microphone-sensitivity slider and to press three controls in turn
// (each marked by an arrow; the controls call FiveOneComp, fiveTwoComp and
// fiveThreeComp), then ends with a closing text and a camera tour that shows the
// objects hidden during the tutorial. The aim and shot steps speak of the voice while
// voice control is on and of touch while it is off. A shot top-up runs beside the
// steps from the start until the level's end screen.
//
// The lessons that ask for a swipe, a pinch, the slider or a control press switch the
// creature off, so that their touches never spend a shot; it is back for the closing
// instruction. Should the level end under the tutorial (a first shot that wins), the
// tutorial ends with it: its texts and arrows go, the hidden objects come back, and
// the chain ends with "done" all the same.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Animator;
class Camera;
class Image;
class LevelManager;
class Slider;
class Text;
class Vornik;

class TutorLevel1 : public Component {
 public:
  Ref<Text> tutorText;
  Ref<Animator> tutorTextAnimator;
  Ref<Vornik> vornik;
  Ref<LevelManager> levelManager;
  Ref<Slider> micSlider;
  /// The picture beside the instruction, and the pictures it shows in steps 1, 3, 4.
  Ref<Image> tutorImg;
  Ref<Image> tutorArrow;
  SpriteRef tutorMic;
  /// Step 1's picture while voice control is off (none: tutorMic then too).
  SpriteRef tutorTap;
  SpriteRef tutorSwipe;
  SpriteRef tutorZoom;
  /// Arrows at the three controls: pause, settings, a toggle.
  Ref<Image> arrowPaus;
  Ref<Image> arrowSet;
  Ref<Image> arrowTog;
  /// Activated in list order in the closing tour.
  std::vector<Ref<GameObject>> toEnable;
  /// One shot marker, for the top-up, and the world place where the top-up puts it.
  TemplateRef aShot;
  Vec3 topUpPosition{-5.39f, -2.05f, 0};
  /// The aim hints: before the aim first reaches 50 degrees, and after.
  Ref<GameObject> tutohint1;
  Ref<GameObject> tutohint2;

  /// The three controls' handlers: each sets its flag for good, at any time.
  void FiveOneComp() { fiveOne_ = true; }
  void fiveTwoComp() { fiveTwo_ = true; }
  void fiveThreeComp() { fiveThree_ = true; }

  void Start() override;

 private:
  Sequence StartTuto();
  Sequence Step1();
  Sequence Step2();
  Sequence Step3();
  Sequence Step4();
  Sequence Step5();
  Sequence FiveOne();
  Sequence FiveTwo();
  Sequence FiveThree();
  Sequence Step6();
  Sequence Step7();
  void Stage(const char* name);
  /// Sets the instruction, a text of the language files by key, in the loaded language
  /// and fades it in.
  void Say(const char* key);
  /// Shows or hides the picture; the instruction sits beside a shown picture and is
  /// centred on the screen without one.
  void ShowPicture(bool shown);
  /// The end screen came: everything the tutorial shows goes, every step stops.
  void EndWithTheLevel();

  Ref<Camera> mainCam_;
  bool fiveOne_ = false;
  bool fiveTwo_ = false;
  bool fiveThree_ = false;
  bool done_ = false;       // "done" has been traced
  float textBesidePicture_ = 0;  // the instruction's x beside the picture, as authored
};

/// Whether the player plays by voice in this run (the setting, or a sound file given
/// as the microphone): the first level's aim and shot steps then speak of the voice.
bool VoiceControlOn(class Engine& engine);

}  // namespace vornik
