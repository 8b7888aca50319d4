/*
 * Turns a component's play, stop, mute and volume calls into voices of the engine's AudioSystem.
 * Play keeps its voice's id in mainVoice_ (-1 for none), while one-shots keep no id and are
 * reached through their source. The applied fields hold the mute and volume last handed on, which
 * LateUpdate compares with the public ones.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(AudioSource, VORNIK_FIELD(clip), VORNIK_FIELD(volume), VORNIK_FIELD(loop), VORNIK_FIELD(mute),
                 VORNIK_FIELD(playOnAwake));

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  AudioSystem& audio = AudioSystem::Of(engine());
  // The old voice ends before the clip is checked, so Play with an empty clip acts like Stop.
  if (mainVoice_ >= 0) audio.StopVoice(mainVoice_);
  mainVoice_ = -1;
  if (!clip) return;
  mainVoice_ = audio.StartVoice(*this, *clip.def, 1, loop, false);
  appliedMute_ = mute;
  appliedVolume_ = volume;
}

void AudioSource::Stop() {
  if (mainVoice_ >= 0) AudioSystem::Of(engine()).StopVoice(mainVoice_);
  mainVoice_ = -1;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot) return;
  AudioSystem::Of(engine()).StartVoice(*this, *oneShot.def, volumeScale, false, true);
  appliedMute_ = mute;
  appliedVolume_ = volume;
}

bool AudioSource::isPlaying() const {
  // The id outlives a sound that ran out by itself, so the system has to be asked.
  return mainVoice_ >= 0 && AudioSystem::Of(engine()).IsVoicePlaying(mainVoice_);
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  // Recorded here so that LateUpdate sees no difference and does not refresh again.
  appliedMute_ = mute;
  AudioSystem::Of(engine()).RefreshSource(*this, mute ? 0 : volume);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  appliedVolume_ = volume;
  AudioSystem::Of(engine()).RefreshSource(*this, mute ? 0 : volume);
}

void AudioSource::LateUpdate() {
  // Fields set directly by game code take effect within the frame.
  if (mute != appliedMute_ || volume != appliedVolume_) {
    appliedMute_ = mute;
    appliedVolume_ = volume;
    AudioSystem::Of(engine()).RefreshSource(*this, mute ? 0 : volume);
  }
}

void AudioSource::OnDestroy() {
  if (Engine* e = Engine::TryCurrent()) AudioSystem::Of(*e).StopSource(*this);
}

}  // namespace vornik
