#pragma once
// Plays clips at its object. Play starts `clip` (looping with `loop`), replacing what
// Play started before; PlayOneShot plays a clip once, mixed over whatever the source is
// already playing, and stops nothing. Mute silences everything the source plays, now
// and later, without stopping it; so does a volume of 0. Destroying the source stops
// its sounds.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace vornik {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  /// Whether the clip started by Play is still sounding.
  bool isPlaying() const;
  /// Sets mute and applies it to what is playing.
  void SetMute(bool muted);
  void SetVolume(float v);

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  int mainVoice_ = -1;
  bool appliedMute_ = false;
  float appliedVolume_ = 1;
};

}  // namespace vornik
