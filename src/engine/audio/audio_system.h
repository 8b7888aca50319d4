#pragma once
// The sounds of one engine: the voices its audio sources play, handed to the
// front-end's audio device when one is attached. Without a device (headless runs and
// tests) voices still start and end on the real-time clock, so what plays, when and for
// how long can be checked. Listeners hear of every play request.
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace vornik {

class Engine;
class AudioSource;

/// The front-end's sound device.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts a clip; returns a handle of the device's own, or -1 if it cannot play.
  virtual int Start(const AudioClipDef& clip, float volume, bool loop) = 0;
  virtual void Stop(int handle) = 0;
  /// Ends a sound over a few milliseconds instead of cutting it (no click).
  virtual void FadeOut(int handle, float /*seconds*/) { Stop(handle); }
  virtual void SetVolume(int handle, float volume) = 0;
  virtual bool IsPlaying(int handle) const = 0;
  /// Application pause (window minimised): every sound holds.
  virtual void PauseAll(bool paused) = 0;
};

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  static AudioSystem& Of(Engine& engine);

  /// Attaches the front-end's device (null detaches; playing voices are forgotten). A
  /// device attached while none was carries on the looping voices (the music) at once;
  /// the one-shots that were playing without it are dropped.
  void SetDevice(AudioDevice* device);
  AudioDevice* device() const { return device_; }
  /// Multiplies every volume (the desktop's own volume setting).
  float masterVolume = 1;

  struct PlayEvent {
    const AudioSource* source;
    const AudioClipDef* clip;
    bool oneShot;
    float volume;
  };
  void AddPlayListener(std::function<void(const PlayEvent&)> listener) { listeners_.push_back(std::move(listener)); }

  // Used by AudioSource. A voice beyond its clip's maxVoices ends the clip's oldest.
  int StartVoice(AudioSource& source, const AudioClipDef& clip, float volume, bool loop, bool oneShot);
  void StopVoice(int voice);
  bool IsVoicePlaying(int voice) const;
  /// Applies the source's volume and mute to every voice it plays.
  void RefreshSource(const AudioSource& source, float effectiveVolume);
  void StopSource(const AudioSource& source);
  /// Voices sounding now (tests, tools), of every clip or of one.
  int playingCount() const;
  int playingCount(const AudioClipDef& clip) const;

  /// How long a voice ended for its clip's voice limit takes to fade.
  static constexpr float kStealFade = 0.03f;

  void EndOfFrame() override;

 private:
  struct Voice {
    int id;
    const AudioSource* source;
    std::weak_ptr<const void> sourceLife;
    const AudioClipDef* clip;
    double startedAt;  // real time
    bool loop;
    bool oneShot;
    float volume;      // before the source's volume and mute
    int handle;        // the device's, or -1
  };
  bool Playing(const Voice& v) const;
  Engine& engine_;
  AudioDevice* device_ = nullptr;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  std::vector<std::function<void(const PlayEvent&)>> listeners_;
};

}  // namespace vornik
