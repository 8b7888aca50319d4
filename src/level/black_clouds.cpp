/*
 * Triggers the cloud curtain's animation and fills in its labels, doing nothing for an animator or
 * label that is absent.
 */
#include "level/black_clouds.h"

#include "engine/anim/animator.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(BlackClouds, VORNIK_FIELD(titleText), VORNIK_FIELD(numberText));

// Looked up once, so an animator added later is not noticed.
void BlackClouds::Awake() { animator = gameObject().GetComponent<Animator>(); }

void BlackClouds::CloudsIn() {
  if (animator) animator->SetTrigger("goin");
}

void BlackClouds::ShowTitle(const std::string& number, const std::string& name) {
  if (titleText) titleText->text = name;
  if (numberText) numberText->text = number;
}

}  // namespace vornik
