#pragma once
// The sound device through SDL2_mixer: every clip of the content is made ready at
// start-up (synthesised or loaded) and played on a free mixer channel. The channels are
// mixed in floats and limited below full scale, so that no pile-up of sounds clips.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"

namespace vornik {

class AudioLibrary;

class MixerDevice : public AudioDevice {
 public:
  /// Opens the audio device (starting SDL's audio for the device's life, with the
  /// sound libraries' own messages held back); check ok(): a machine without sound
  /// plays silently, and error() says why in one line.
  MixerDevice();
  ~MixerDevice() override;
  bool ok() const { return open_; }
  const std::string& error() const { return error_; }

  /// Prepares every clip; returns the problems (files that cannot be read).
  std::string Prepare(const AudioLibrary& library, const std::string& contentRoot);

  int Start(const AudioClipDef& clip, float volume, bool loop) override;
  void Stop(int handle) override;
  void FadeOut(int handle, float seconds) override;
  void SetVolume(int handle, float volume) override;
  bool IsPlaying(int handle) const override;
  void PauseAll(bool paused) override;

 private:
  static constexpr int kChannels = 48;
  int ChannelOf(int handle) const;
  /// SDL_mixer's post-mix hook: the limiter over the mixed floats (audio thread).
  static void LimitMix(void* self, Uint8* stream, int len);
  std::unique_ptr<Limiter> limiter_;
  int channels_ = 2;
  bool open_ = false;
  bool subsystem_ = false;
  std::string error_;
  std::map<const AudioClipDef*, Mix_Chunk*> chunks_;
  std::vector<std::vector<Uint8>> buffers_;  // samples of synthesised chunks
  int generation_[kChannels] = {};
};

}  // namespace vornik
