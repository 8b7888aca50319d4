#pragma once
// Plays the sounds of a level on a pool of three audio sources, one picked at random
// for every sound: the destructible world's, and the creature's spit, the result
// panel's stars and the stings of a win and a loss. Callers ask only while sounds are
// not muted. Every sound is traced as {"event":"sound","clip":…,"source":…}.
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
  AudioClipRef spit;
  /// The first, second and third star of the result panel's count-up.
  std::vector<AudioClipRef> starPops;
  AudioClipRef winSting;
  AudioClipRef loseSting;

  void PickASource();
  void PlayContactSFX(StructureType stype);
  void PlayDestroySFX(StructureType stype);
  void PlayTNTExplode();
  void PlaySpit();
  /// `star` counts from 1; a star beyond the list plays its last clip.
  void PlayStarPop(int star);
  void PlayWinSting();
  void PlayLoseSting();

 private:
  void Play(const AudioClipRef& clip);
  /// The spit, stars and stings take the first source: they draw no random numbers,
  /// so that they cannot change a play.
  void TakeFirstSource();
  int picked_ = 0;
};

}  // namespace vornik
