#pragma once
// The sound device through SDL2_mixer: a clip is made ready the first time it is
// played (a synthesised one loaded from its baked sound, or synthesised when the baked
// folder has none for it; a sound file loaded) and played on a free mixer channel. The channels are
// mixed in floats and limited below full scale, so that no pile-up of sounds clips.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"

namespace vornik {

class MixerDevice : public AudioDevice {
 public:
  /// Opens the audio device (starting SDL's audio for the device's life, with the
  /// sound libraries' own messages held back); check ok(): a machine without sound
  /// plays silently, and error() says why in one line.
  MixerDevice();
  ~MixerDevice() override;
  bool ok() const { return open_; }
  const std::string& error() const { return error_; }

  /// Where the clips' sound files (`contentRoot`) and the baked sounds (`bakedDir`;
  /// empty: every synthesised clip is synthesised) are found.
  void Use(const std::string& contentRoot, const std::filesystem::path& bakedDir);
  /// The problems met since the last call (a file that cannot be read, a damaged
  /// baked sound), one per line naming the file, and forgets them.
  std::string TakeProblems();
  /// Clips loaded from baked sounds and clips synthesised, so far.
  int baked() const { return baked_; }
  int synthesised() const { return synthesised_; }

  int Start(const AudioClipDef& clip, float volume, bool loop) override;
  void Stop(int handle) override;
  void FadeOut(int handle, float seconds) override;
  void SetVolume(int handle, float volume) override;
  bool IsPlaying(int handle) const override;
  void PauseAll(bool paused) override;

 private:
  static constexpr int kChannels = 48;
  int ChannelOf(int handle) const;
  Mix_Chunk* Make(const AudioClipDef& clip);
  /// Mono floats at the synthesiser's rate as a chunk in the mixer's own format.
  Mix_Chunk* ChunkOf(const std::vector<float>& mono);
  /// SDL_mixer's post-mix hook: the limiter over the mixed floats (audio thread).
  static void LimitMix(void* self, Uint8* stream, int len);
  std::unique_ptr<Limiter> limiter_;
  int channels_ = 2;
  bool open_ = false;
  bool subsystem_ = false;
  std::string error_;
  std::string contentRoot_;
  std::filesystem::path bakedDir_;
  std::string problems_;
  int baked_ = 0;
  int synthesised_ = 0;
  std::map<const AudioClipDef*, Mix_Chunk*> chunks_;
  std::vector<std::vector<Uint8>> buffers_;  // samples of synthesised chunks
  int generation_[kChannels] = {};
};

}  // namespace vornik
