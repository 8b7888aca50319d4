/*
 * Captures sound into SDL's own queue, which Read empties into the caller's buffer. Open may be
 * called again after a failure or a Close, because the audio subsystem is started once and kept
 * until destruction.
 */
#include "platform/sdl/sdl_microphone.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace vornik {

namespace {

class SdlMicrophone : public MicrophoneFeed {
 public:
  ~SdlMicrophone() override {
    Close();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() override {
    if (device_) return true;
    if (!audioInit_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      audioInit_ = true;
    }
    if (SDL_GetNumAudioDevices(1) <= 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    // No callback is set, which selects SDL's queue, and the final 0 allows no change of format,
    // so SDL converts and sampleRate() holds for any hardware.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!device_) {
      Log(std::string("Microphone: ") + SDL_GetError());
      return false;
    }
    // SDL opens devices paused; nothing is captured until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  void Read(double /*gameSeconds*/, std::vector<float>& out) override {
    if (!device_) return;
    float buffer[4096];
    // Takes up to 4096 samples a round until the queue is empty, appending to what `out` already
    // holds.
    for (;;) {
      Uint32 got = SDL_DequeueAudio(device_, buffer, sizeof buffer);
      if (got == 0) break;
      out.insert(out.end(), buffer, buffer + got / sizeof(float));
    }
  }

  int sampleRate() const override { return kRate; }

 private:
  static constexpr int kRate = 16000;
  SDL_AudioDeviceID device_ = 0;
  bool audioInit_ = false;
};

}  // namespace

std::unique_ptr<MicrophoneFeed> MakeSdlMicrophone() { return std::make_unique<SdlMicrophone>(); }

}  // namespace vornik
