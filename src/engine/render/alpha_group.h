#pragma once
// Fades an object together with everything under it: the alpha of every sprite, image
// and text below is multiplied by the alphas of the groups above it. Animations fade
// whole panels through it ("groupAlpha"); a group at alpha 0 also stops taking touches.
#include "engine/core/component.h"

namespace vornik {

class AlphaGroup : public Component {
 public:
  float alpha = 1;

  /// The product of the group alphas on `object` and its ancestors (1 without groups).
  static float EffectiveAlpha(const GameObject& object);
};

}  // namespace vornik
