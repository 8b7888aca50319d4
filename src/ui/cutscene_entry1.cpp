/*
 * Runs a timed cutscene as two sequences joined by an animation event. Start launches EntryZoom,
 * which ends after triggering "entry1"; frzbyFinish then launches CloudsIn, which ends by loading
 * sceneToLoad. EntryZoom never starts CloudsIn itself, so if the clip does not call frzbyFinish,
 * this code does not change the scene. Beat traces a step's name just before the step acts.
 */
#include "ui/cutscene_entry1.h"

#include "camera/cam_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/scene/instantiate.h"

namespace vornik {

VORNIK_COMPONENT(CutseceneEntry1, VORNIK_FIELD(sceneToLoad), VORNIK_FIELD(camController).Required(),
                 VORNIK_FIELD(uiAnimator).Required(), VORNIK_FIELD(uiTitleAnimator).Required(), VORNIK_FIELD(glowLeft).Required(),
                 VORNIK_FIELD(glowRight).Required(), VORNIK_FIELD(yellow).Required(), VORNIK_FIELD(yspeed));

VORNIK_HANDLERS(CutseceneEntry1, VORNIK_HANDLER(frzbyFinish), VORNIK_HANDLER(RunYellow));

// Both sequences use animator_ unchecked, so an Animator has to sit on this same object.
void CutseceneEntry1::Awake() { animator_ = gameObject().GetComponent<Animator>(); }

void CutseceneEntry1::Start() { StartSequence(EntryZoom()); }

void CutseceneEntry1::Beat(const char* name) { engine().trace.Emit("cutscene", {{"beat", name}}); }

Sequence CutseceneEntry1::EntryZoom() {
  co_await WaitForSeconds(2);
  Beat("fadeout");
  uiTitleAnimator->SetTrigger("fadeout");
  animator_->SetTrigger("fadeout");
  co_await WaitForSeconds(2);
  Beat("entry1");
  animator_->SetTrigger("entry1");
  camController->Zoom(camController->defGameplayOrtho, -1);
}

void CutseceneEntry1::frzbyFinish() {
  Beat("frzbyFinish");
  camController->Focus(camController->LeftTogglePoint.Get());
  StartSequence(CloudsIn());
}

Sequence CutseceneEntry1::CloudsIn() {
  co_await WaitForSeconds(1);
  Beat("clouds");
  animator_->SetTrigger("clouds");
  co_await WaitForSeconds(0.4f);
  Beat("glows");
  Instantiate(glowLeft);
  Instantiate(glowRight);
  co_await WaitForSeconds(3);
  Beat("scare");
  animator_->SetTrigger("scare");
  co_await WaitForSeconds(1);
  // The scare trigger gets its 1 s of play before the animator stops; after this only uiAnimator
  // is triggered.
  animator_->SetEnabled(false);
  RunYellow();
  co_await WaitForSeconds(3);
  Beat("fadein");
  uiAnimator->SetTrigger("fadein");
  co_await WaitForSeconds(2);
  engine().scenes.LoadScene(sceneToLoad);
}

void CutseceneEntry1::RunYellow() {
  Beat("run");
  // Despite its name, yspeed is the horizontal speed; the vertical one is set to 0, and at the
  // default of 0 yellow does not run.
  yellow->SetVelocity({yspeed, 0});
}

}  // namespace vornik
