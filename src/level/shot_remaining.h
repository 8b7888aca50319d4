#pragma once
// One shot marker of the heads-up display; a used marker fades out and removes itself.
#include "engine/core/component.h"

namespace vornik {

class Animator;

class ShotRemaining : public Component {
 public:
  void Awake() override;
  /// Schedules the marker's object for destruction 0.5 s from now and plays "fadeout".
  void FadeOut();

 private:
  Animator* animator = nullptr;
};

}  // namespace vornik
