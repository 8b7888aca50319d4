/*
 * Multiplies the clamped alphas of the enabled groups from the object up to its root, so 0.5
 * inside 0.5 gives 0.25.
 */
#include "engine/render/alpha_group.h"

#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(AlphaGroup, VORNIK_FIELD(alpha));

float AlphaGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<AlphaGroup>(); g && g->enabled()) a *= Clamp01(g->alpha);
  return a;
}

}  // namespace vornik
