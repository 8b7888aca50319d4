/*
 * Plays clips on mixer channels and hands out numbers that stand for one playing of a sound. Start
 * makes a clip's chunk on first use through Make, from a sound file, a baked sound or the
 * synthesiser, and keeps it for the device's life. Each channel has a generation count that is
 * part of the handle, so a handle to a finished or replaced sound cannot touch a newer one. The
 * limiter runs on SDL's audio thread, the rest on the caller's.
 */
#include "platform/sdl/mixer_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/baked_sound.h"
#include "engine/audio/synth.h"
#include "engine/io/files.h"
#include "engine/core/vector.h"

namespace vornik {

namespace {

/// Standard error sent to nowhere for the life of the object. The sound libraries
/// under SDL write pages of their own complaints while they look for a device that is
/// not there; the one line that matters is ours.
class QuietStderr {
 public:
  // The file descriptor itself is redirected, because C libraries write to it without passing
  // through our streams. The flush sends out earlier text before the switch. If dup fails,
  // standard error is left as it was.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

MixerDevice::MixerDevice() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // Set before the mixer is opened, so that the destructor ends SDL's audio even when
  // Mix_OpenAudio fails.
  subsystem_ = true;
  // Mixed in floats, which add up without clipping; the limiter then brings the sum
  // under full scale before SDL turns it into the device's own format.
  if (Mix_OpenAudio(kSynthSampleRate, AUDIO_F32SYS, 2, 1024) != 0) {
    error_ = Mix_GetError();
    return;
  }
  Mix_AllocateChannels(kChannels);
  int freq = kSynthSampleRate, channels = 2;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  // The mixer may open with another rate or channel count than asked, so the real ones are read
  // back. LimitMix treats the stream as floats, so it is hooked in only for that format, after
  // limiter_ and channels_ are set.
  if (format == AUDIO_F32SYS) {
    limiter_ = std::make_unique<Limiter>(freq);
    channels_ = channels;
    Mix_SetPostMix(&MixerDevice::LimitMix, this);
  }
  open_ = true;
}

MixerDevice::~MixerDevice() {
  if (open_) {
    // The hook goes first, since it uses this object. The chunks are freed before the mixer
    // closes, and buffers_, which holds the samples of the made ones, outlives this body.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) {
    QuietStderr quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void MixerDevice::Use(const std::string& contentRoot, const std::filesystem::path& bakedDir) {
  contentRoot_ = contentRoot;
  bakedDir_ = bakedDir;
}

std::string MixerDevice::TakeProblems() {
  std::string out;
  out.swap(problems_);
  return out;
}

Mix_Chunk* MixerDevice::Make(const AudioClipDef& clip) {
  if (!clip.file.empty()) {
    std::string path = (std::filesystem::path(contentRoot_) / clip.file).string();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) problems_ += clip.definedIn + ": /clips/" + clip.name + "/file: cannot read: " + Mix_GetError() + "\n";
    return chunk;
  }
  if (!bakedDir_.empty()) {
    const std::filesystem::path baked = bakedDir_ / BakedSoundFile(clip);
    std::error_code ec;
    if (std::filesystem::exists(baked, ec)) {
      // A minute of music is some megabytes; nothing else of that size is read.
      Result<Bytes> bytes = ReadFile(baked, std::size_t{1} << 30);
      Result<std::vector<float>> mono = bytes ? DecodeMonoWav(*bytes, kSynthSampleRate)
                                              : Result<std::vector<float>>(Error{bytes.ErrorMessage()});
      if (mono) {
        ++baked_;
        return ChunkOf(*mono);
      }
      problems_ += (bytes ? baked.string() + ": " : std::string()) + mono.ErrorMessage() + "; synthesising clip \"" +
                   clip.name + "\" instead\n";
    }
  }
  ++synthesised_;
  return ChunkOf(BakeableSamples(clip, kSynthSampleRate));
}

Mix_Chunk* MixerDevice::ChunkOf(const std::vector<float>& mono) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  // Mono floats to the mixer's own format, through SDL's converter.
  std::vector<float> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 2, kSynthSampleRate, format, static_cast<Uint8>(channels), freq);
  // The conversion works in place, so the buffer needs room for its largest stage: 1000 mono
  // samples make 8000 bytes of stereo floats, and a len_mult of 2 asks for 16000.
  std::vector<Uint8> bytes(stereo.size() * sizeof(float) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(bytes.data(), stereo.data(), stereo.size() * sizeof(float));
  int len = static_cast<int>(stereo.size() * sizeof(float));
  if (cvt.needed) {
    cvt.buf = bytes.data();
    cvt.len = len;
    SDL_ConvertAudio(&cvt);
    len = cvt.len_cvt;
  }
  bytes.resize(static_cast<size_t>(len));
  // The chunk points into this buffer and does not own it. Growing buffers_ moves the inner
  // vectors but not their samples, so earlier chunks stay valid.
  buffers_.push_back(std::move(bytes));
  return Mix_QuickLoad_RAW(buffers_.back().data(), static_cast<Uint32>(buffers_.back().size()));
}

void MixerDevice::LimitMix(void* self, Uint8* stream, int len) {
  auto* device = static_cast<MixerDevice*>(self);
  const size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(device->channels_));
  device->limiter_->Process(reinterpret_cast<float*>(stream), frames, device->channels_);
}

// A handle is generation × 48 + channel: 149 is channel 5 in generation 3. Once that channel
// reaches generation 4, 149 gives -1 and calls with it do nothing.
int MixerDevice::ChannelOf(int handle) const {
  if (handle < 0) return -1;
  int ch = handle % kChannels;
  return generation_[ch] == handle / kChannels ? ch : -1;
}

int MixerDevice::Start(const AudioClipDef& clip, float volume, bool loop) {
  if (!open_) return -1;
  auto it = chunks_.find(&clip);
  // Chunks are kept by the clip's address, so the definition must stay in place. A null is kept
  // too: a clip that cannot be loaded is reported once and not tried again.
  if (it == chunks_.end()) it = chunks_.emplace(&clip, Make(clip)).first;
  if (!it->second) return -1;
  int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
  // Raising the count first makes handles to the channel's earlier sound stale, and no valid
  // handle falls below 48.
  ++generation_[ch];
  return generation_[ch] * kChannels + ch;
}

void MixerDevice::Stop(int handle) {
  int ch = ChannelOf(handle);
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    ++generation_[ch];
  }
}

void MixerDevice::FadeOut(int handle, float seconds) {
  int ch = ChannelOf(handle);
  if (ch < 0) return;
  // The channel rings out on its own; the handle is finished for the game at once.
  Mix_FadeOutChannel(ch, std::max(1, static_cast<int>(std::lround(seconds * 1000))));
  ++generation_[ch];
}

void MixerDevice::SetVolume(int handle, float volume) {
  int ch = ChannelOf(handle);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
}

bool MixerDevice::IsPlaying(int handle) const {
  int ch = ChannelOf(handle);
  // A paused channel still counts as playing.
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerDevice::PauseAll(bool paused) {
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace vornik
