#pragma once
// The click of every button and toggle the player presses, in the menus and in the
// levels alike (it lives on the object that survives scene loads). It sounds after
// the press has acted, while sounds are on: turning sounds off is silent, turning them
// back on clicks. Traced as {"event":"sound","clip":…}.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace vornik {

class AudioSource;

class ButtonSounds : public Component {
 public:
  AudioClipRef click;
  /// The source that plays the click (on this object when unset).
  Ref<AudioSource> source;

  void Awake() override;

 private:
  void Click();
};

}  // namespace vornik
