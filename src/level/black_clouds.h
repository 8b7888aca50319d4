#pragma once
// The cloud curtain of a level's entry.
#include "engine/core/component.h"

namespace vornik {

class Animator;

class BlackClouds : public Component {
 public:
  void Awake() override;
  /// Plays "goin" on the clouds' own animator.
  void CloudsIn();

 private:
  Animator* animator = nullptr;
};

}  // namespace vornik
