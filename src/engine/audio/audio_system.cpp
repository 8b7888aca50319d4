/*
 * Keeps the list of voices that audio sources have started and mirrors it on the attached device,
 * if there is one. StartVoice appends a voice and returns its id, the stop and refresh calls find
 * voices by id or by source, and EndOfFrame drops those that are over. Playing alone decides
 * whether a voice still sounds. The list must stay in starting order, since the voice limit ends
 * the first match it finds.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace vornik {

VORNIK_SUBSYSTEM(AudioSystem);

AudioSystem& AudioSystem::Of(Engine& engine) { return *engine.GetSubsystem<AudioSystem>(); }

void AudioSystem::SetDevice(AudioDevice* device) {
  // Handles belong to the device that gave them, so they are stopped on the old one before the
  // swap.
  if (device_)
    for (auto& v : voices_)
      if (v.handle >= 0) device_->Stop(v.handle);
  const bool arriving = device && !device_;
  device_ = device;
  // Swapping one device for another forgets every voice, loops included, just as detaching does.
  if (!arriving) {
    voices_.clear();
    return;
  }
  // A device that arrives while the game already plays (the browser opens its sound
  // at the player's first touch): what loops (the music) starts on it where it stands;
  // the short sounds of before are over.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop || v.sourceLife.expired(); });
  for (Voice& v : voices_) {
    const float effective = v.source->mute ? 0 : v.source->volume;
    v.handle = device_->Start(*v.clip, Clamp01(v.volume * effective * masterVolume), true);
  }
}

int AudioSystem::StartVoice(AudioSource& source, const AudioClipDef& clip, float volume, bool loop, bool oneShot) {
  float effective = source.mute ? 0 : source.volume;
  // The event carries the source's volume but neither mute nor masterVolume: 0.5 on a source at
  // 0.8 reports 0.4 even when muted.
  PlayEvent event{&source, &clip, oneShot, volume * source.volume};
  for (auto& l : listeners_) l(event);
  // The oldest voices of the clip make room (its voices are in starting order).
  for (int excess = playingCount(clip) - clip.maxVoices + 1; excess > 0; --excess) {
    // With maxVoices 4 and four voices sounding, excess is 4 - 4 + 1 = 1 and one voice ends; with
    // three it is 0 and none does.
    auto oldest = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& o) { return o.clip == &clip && Playing(o); });
    if (device_ && oldest->handle >= 0) device_->FadeOut(oldest->handle, kStealFade);
    voices_.erase(oldest);
  }
  // The volume is stored without the source's share, so that RefreshSource can apply a new one
  // later without compounding the old.
  Voice v{nextId_++, &source, source.LifeToken(), &clip, engine_.time.realtimeSinceStartup(), loop, oneShot, volume, -1};
  if (device_) v.handle = device_->Start(clip, Clamp01(volume * effective * masterVolume), loop);
  voices_.push_back(v);
  return v.id;
}

void AudioSystem::StopVoice(int voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  // Ids count up and are not handed out again, so a stale id finds nothing here and cannot stop a
  // newer voice.
  if (it == voices_.end()) return;
  if (device_ && it->handle >= 0) device_->Stop(it->handle);
  voices_.erase(it);
}

bool AudioSystem::Playing(const Voice& v) const {
  // A voice the device could not start has handle -1 and counts as over, even a looping one.
  if (device_) return v.handle >= 0 && device_->IsPlaying(v.handle);
  // Without a device, a 0.25 second one-shot started at 10.0 sounds until 10.25, and a loop until
  // it is stopped.
  return v.loop || engine_.time.realtimeSinceStartup() - v.startedAt < v.clip->length;
}

bool AudioSystem::IsVoicePlaying(int voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it != voices_.end() && Playing(*it);
}

void AudioSystem::RefreshSource(const AudioSource& source, float effectiveVolume) {
  if (!device_) return;
  for (auto& v : voices_)
    if (v.source == &source && v.handle >= 0) device_->SetVolume(v.handle, Clamp01(v.volume * effectiveVolume * masterVolume));
}

void AudioSystem::StopSource(const AudioSource& source) {
  for (auto& v : voices_)
    if (v.source == &source && device_ && v.handle >= 0) device_->Stop(v.handle);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

int AudioSystem::playingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return Playing(v); }));
}

int AudioSystem::playingCount(const AudioClipDef& clip) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == &clip && Playing(v); }));
}

void AudioSystem::EndOfFrame() {
  // Finished voices and those of sources gone since are forgotten.
  std::erase_if(voices_, [this](const Voice& v) {
    bool gone = v.sourceLife.expired() || !Playing(v);
    // Also reached by voices that ended by themselves, so a device must accept Stop for a finished
    // handle.
    if (gone && device_ && v.handle >= 0) device_->Stop(v.handle);
    return gone;
  });
}

}  // namespace vornik
