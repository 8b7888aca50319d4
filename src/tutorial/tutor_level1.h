#pragma once
// The tutorial of the first level. It needs no caller: 3 s after its scene starts it
// asks the player, one instruction at a time in fixed English, to let the aim reach
// 50 degrees and come back to 25 or below, to shoot, to swipe the camera, to pinch,
// to move the microphone-sensitivity slider and to press three controls in turn (each
// marked by an arrow; the controls call FiveOneComp, fiveTwoComp and fiveThreeComp),
// then ends with a closing text and a camera tour that shows the objects hidden during
// the tutorial. A shot top-up runs beside the steps from the start until the level's
// end screen. The creature is never disabled: only its cantSpit is used.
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

  Ref<Camera> mainCam_;
  bool fiveOne_ = false;
  bool fiveTwo_ = false;
  bool fiveThree_ = false;
};

}  // namespace vornik
