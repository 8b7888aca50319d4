#pragma once
// Plays the sounds of the destructible world on a pool of three audio sources, one
// picked at random for every sound. Callers ask only while sounds are not muted.
#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "world/structure_type.h"

namespace vornik {

class AudioSource;

class SFXManager : public Component {
 public:
  static constexpr int kSources = 3;

  AudioSource* audioSource = nullptr;
  std::vector<Ref<AudioSource>> sources = std::vector<Ref<AudioSource>>(kSources);
  float woodLastPlayed = 0;
  float stoneLastPlayed = 0;
  float glassLastPlayed = 0;
  AudioClipRef woodContact;
  AudioClipRef woodDestroy;
  AudioClipRef stoneContact;
  AudioClipRef stoneDestroy;
  AudioClipRef glassDestroy;
  AudioClipRef tntExplode;
  AudioClipRef en1;
  AudioClipRef en2;

  void PickASource();
  void PlayContactSFX(StructureType stype);
  void PlayDestroySFX(StructureType stype);
  void PlayTNTExplode();

 private:
  void Play(const AudioClipRef& clip);
  int picked_ = 0;
};

}  // namespace vornik
