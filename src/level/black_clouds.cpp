#include "level/black_clouds.h"

#include "engine/anim/animator.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(BlackClouds);

void BlackClouds::Awake() { animator = gameObject().GetComponent<Animator>(); }

void BlackClouds::CloudsIn() {
  if (animator) animator->SetTrigger("goin");
}

}  // namespace vornik
