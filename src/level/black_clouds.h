#pragma once
// The cloud curtain of a level's entry, with the level's name written on it while it
// is shut.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Animator;
class Text;

class BlackClouds : public Component {
 public:
  /// Optional labels on the curtain: the level's name and its place in the episode.
  Ref<Text> titleText;
  Ref<Text> numberText;

  void Awake() override;
  /// Plays "goin" on the clouds' own animator.
  void CloudsIn();
  /// Writes the level's place ("Level 1-4") and name on the curtain's labels.
  void ShowTitle(const std::string& number, const std::string& name);

 private:
  Animator* animator = nullptr;
};

}  // namespace vornik
