/*
 * Looks up the marker's animator on waking; FadeOut removes the object after 0.5 s even when there
 * is none.
 */
#include "level/shot_remaining.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(ShotRemaining);

void ShotRemaining::Awake() { animator = gameObject().GetComponent<Animator>(); }

void ShotRemaining::FadeOut() {
  Destroy(&gameObject(), 0.5f);
  if (animator) animator->SetTrigger("fadeout");
}

}  // namespace vornik
