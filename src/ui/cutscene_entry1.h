#pragma once
// The intro cutscene between the level select and the first level. Two seconds after
// its scene starts the title fades out; two seconds later the cutscene's own animation
// plays its entry while the camera zooms in to the playing size. The entry clip calls
// frzbyFinish when it is done, and from then on the beats run on fixed times: clouds
// after 1 s, the two glows 0.4 s later, the scare 3 s later, the animation frozen and
// the companion running 1 s later, the interface fading in 3 s later, and 2 s later
// the scene sceneToLoad: 10.4 s from frzbyFinish to the scene change. Every wait is
// game time. The skip button (UIButtons::Skip_Cutscene1) may end it at any beat.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Animator;
class CamController;
class Rigidbody2D;

class CutseceneEntry1 : public Component {
 public:
  /// Build index loaded when the cutscene ends.
  int sceneToLoad = 0;
  Ref<CamController> camController;
  /// The interface overlay (receives "fadein") and the title overlay ("fadeout").
  Ref<Animator> uiAnimator;
  Ref<Animator> uiTitleAnimator;
  /// Glow effects, each copied into the scene at the template's own place.
  TemplateRef glowLeft;
  TemplateRef glowRight;
  /// The companion that RunYellow sets running, and its speed in world units a second.
  Ref<Rigidbody2D> yellow;
  float yspeed = 0;

  void Awake() override;
  void Start() override;
  /// Called by an event of the cutscene's own animation when the entry is done.
  void frzbyFinish();
  /// Sets yellow running to the right at yspeed.
  void RunYellow();

 private:
  Sequence EntryZoom();
  Sequence CloudsIn();
  void Beat(const char* name);

  Animator* animator_ = nullptr;  // on this object
};

}  // namespace vornik
