#pragma once
// The guided tutorial of the practice yard. It needs no caller: it begins with its
// scene, disables the creature and 3.5 s later covers the level with a mask and a
// welcome text. Each tap (a first finger lifted) moves a highlight on: the
// microphone-sensitivity slider, the auto-aim toggle, a notice that defaults are set;
// the fourth tap sets the slider to 70 and auto-aim off (in memory only), removes the
// mask and starts the playing phase. There one instruction at a time asks the player
// to watch the aim until 150 degrees of sweep fill a percentage (sampled every
// 0.25 s), to take a shot, shows the shot markers, asks for a swipe of the camera, and
// ends with a camera tour that shows the objects hidden during the tutorial. A shot
// top-up runs beside the steps until the level's end screen. Every text is read from
// the loaded language when it is shown. Should the level end first (a first shot that
// wins), the tutorial ends with it: its texts and hints go, the hidden objects come
// back, and the chain ends with "done" all the same.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Animator;
class Camera;
class Image;
class LevelManager;
class Slider;
class Text;
class Vornik;

class Tutorv2 : public Component {
 public:
  // The highlight phase.
  Ref<GameObject> fullMask;
  Ref<Text> tapText;
  Ref<Text> welcomeText;
  Ref<GameObject> sliderMask;
  Ref<Text> sliderText;
  Ref<GameObject> sliderArrow;
  Ref<GameObject> togglerMask;
  Ref<Text> toggleText;
  Ref<GameObject> toggleArrow;
  Ref<Text> setDefaultsText;
  Ref<Slider> micSlider;
  /// The on-mark of the auto-aim toggle.
  Ref<Image> autoAimOn;
  // The playing phase.
  Ref<Vornik> vornik;
  Ref<LevelManager> levelManager;
  Ref<Text> tutorText;
  /// The aim progress ("07%"), on a line of its own under the aim step's instruction.
  Ref<Text> percentText;
  Ref<Animator> tutorTextAnimator;
  Ref<Animator> micInputAnimator;
  /// One shot marker, for the top-up, and the world place where the top-up puts it.
  TemplateRef aShot;
  Vec3 topUpPosition{-5.39f, -2.05f, 0};
  Ref<Animator> swipeAnimator;
  Ref<Animator> pointShotsAnimator;
  /// Activated in list order near the end of the closing tour.
  std::vector<Ref<GameObject>> toEnable;

  /// Moves the highlight phase on by one stage; from the fifth call on it does nothing.
  void Skip();

  void Start() override;

  int skipCount() const { return skipCount_; }
  float angleAccumulated() const { return angleAccumulated_; }

 private:
  Sequence StartHighlights();
  Sequence TouchListener();
  void Welcome();
  void HighlightSlider();
  void HighlightToggle();
  void InformSetDefaults();
  void EndTips();
  Sequence StartActualTuto();
  Sequence Step1b();
  Sequence Step2();
  Sequence StepPointShots();
  Sequence Step3();
  Sequence Step4();
  void Stage(const std::string& name);
  /// The end screen came: everything the tutorial shows goes, every step stops.
  void EndWithTheLevel();
  /// The CamController on the main camera's object.
  class CamController& MainRig() const;

  int skipCount_ = 0;
  Ref<Camera> mainCam_;
  SequenceHandle TouchListenerRef;
  WaitForSeconds quarter{0.25f};
  float angleCached_ = 0;
  float angleAccumulated_ = 0;
  bool done_ = false;  // "done" has been traced
};

/// The aim progress as the guided tutorial shows it: a whole number of at least two
/// digits, rounded to the nearest (0 → "00", 7.4 → "07", 100 → "100").
std::string FormatPercent00(float value);

}  // namespace vornik
