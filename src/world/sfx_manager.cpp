/*
 * Chooses an audio source and a clip for each game sound and plays the clip once on that source.
 * Contact, destruction and explosion sounds pick a source at random, while spit, star and result
 * sounds use the first. The choice is kept in picked_ and audioSource, so a source must be chosen
 * before Play is called.
 */
#include "world/sfx_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(SFXManager, VORNIK_FIELD(sources), VORNIK_FIELD(woodContact), VORNIK_FIELD(woodDestroy),
                 VORNIK_FIELD(stoneContact), VORNIK_FIELD(stoneDestroy), VORNIK_FIELD(glassDestroy),
                 VORNIK_FIELD(tntExplode), VORNIK_FIELD(en1), VORNIK_FIELD(en2),
                 VORNIK_FIELD(spit), VORNIK_FIELD(starPops), VORNIK_FIELD(winSting), VORNIK_FIELD(loseSting));

void SFXManager::PickASource() {
  picked_ = random().Range(0, kSources);
  // With fewer sources than kSources, a number past the end of the list yields no source, and that
  // sound stays silent.
  audioSource = static_cast<size_t>(picked_) < sources.size() ? sources[static_cast<size_t>(picked_)].Get() : nullptr;
}

void SFXManager::Play(const AudioClipRef& clip) {
  if (!clip) return;
  // The trace comes before the source check, so a sound with a clip is recorded even when no
  // source can play it.
  if (engine().trace.enabled()) engine().trace.Emit("sound", {{"clip", clip.name()}, {"source", picked_}});
  if (audioSource) audioSource->PlayOneShot(clip);
}

void SFXManager::PlayContactSFX(StructureType stype) {
  PickASource();
  switch (stype) {
    case StructureType::Enemies: Play(en1); break;
    case StructureType::Wood: Play(woodContact); break;
    case StructureType::Stone: Play(stoneContact); break;
    case StructureType::Glass: Play(glassDestroy); break;  // glass has no separate hit clip
  }
}

// Wood, stone and glass also record the time of the request, even if their clip is unset; enemies
// keep no such time.
void SFXManager::PlayDestroySFX(StructureType stype) {
  PickASource();
  const float now = static_cast<float>(time().time());
  switch (stype) {
    // A draw of 0 gives en1, any other draw en2.
    case StructureType::Enemies: Play(random().Range(0, 4) == 0 ? en1 : en2); break;
    case StructureType::Wood: Play(woodDestroy); woodLastPlayed = now; break;
    case StructureType::Stone: Play(stoneDestroy); stoneLastPlayed = now; break;
    case StructureType::Glass: Play(glassDestroy); glassLastPlayed = now; break;
  }
}

void SFXManager::PlayTNTExplode() {
  PickASource();
  Play(tntExplode);
}

// Draws no random number, so these sounds do not advance the random sequence.
void SFXManager::TakeFirstSource() {
  picked_ = 0;
  audioSource = sources.empty() ? nullptr : sources.front().Get();
}

void SFXManager::PlaySpit() {
  TakeFirstSource();
  Play(spit);
}

void SFXManager::PlayStarPop(int star) {
  // Without this return the clamp below would get an upper bound of -1, under its lower bound.
  if (starPops.empty()) return;
  TakeFirstSource();
  // Stars count from 1 and clips from 0. With three clips, star 1 plays clip 0 and star 5 is held
  // to clip 2.
  Play(starPops[static_cast<size_t>(std::clamp(star - 1, 0, static_cast<int>(starPops.size()) - 1))]);
}

void SFXManager::PlayWinSting() {
  TakeFirstSource();
  Play(winSting);
}

void SFXManager::PlayLoseSting() {
  TakeFirstSource();
  Play(loseSting);
}

}  // namespace vornik
