#pragma once
// The capture side of audio: one source of mono samples (a live capture device of the
// front-end, or a sound file fed frame by frame in game time), opened only while
// someone listens. Samples pass straight to the listener; nothing is kept or sent.
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"

namespace vornik {

class Engine;

/// What a check of the microphone found: still finding out (a browser asking the
/// player's permission, or listening for sound), a microphone that delivers sound, or
/// none to use (refused, missing, or silent).
enum class MicrophoneCheck { Checking, Live, Missing };

/// Where captured sound comes from.
class MicrophoneFeed {
 public:
  virtual ~MicrophoneFeed() = default;
  /// Starts capturing; false when there is nothing to capture from.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  /// Appends the samples (mono, -1…1) that belong to the next `gameSeconds`: a live
  /// device hands over what it captured since the last call, a file the next stretch
  /// of itself.
  virtual void Read(double gameSeconds, std::vector<float>& out) = 0;
  virtual int sampleRate() const = 0;
  /// Whether there is a microphone to play with. A device that opens is one (opened
  /// and closed again at once); a feed that must wait for an answer returns Checking
  /// until it has one, hands that answer out once, and checks afresh on the next call.
  virtual MicrophoneCheck Check() {
    const bool available = Open();
    if (available) Close();
    return available ? MicrophoneCheck::Live : MicrophoneCheck::Missing;
  }
};

class Microphone : public Subsystem {
 public:
  explicit Microphone(Engine&) {}
  static Microphone& Of(Engine& engine);

  /// Installs the feed. `forcesVoiceControl`: the run plays by voice whatever the
  /// player's setting (a sound file given on the command line).
  void SetFeed(std::unique_ptr<MicrophoneFeed> feed, bool forcesVoiceControl);
  /// Whether a microphone delivers sound (the settings refuse voice control without);
  /// see MicrophoneFeed::Check. A running feed is live.
  MicrophoneCheck CheckDevice();
  bool forcesVoiceControl() const { return forced_; }

  /// Opens the feed if it is not open; false when it cannot be.
  bool Start();
  void Stop();
  bool running() const { return running_; }
  /// The samples of the next `gameSeconds` (nothing while stopped).
  void Read(double gameSeconds, std::vector<float>& out);
  int sampleRate() const { return feed_ ? feed_->sampleRate() : 0; }

 private:
  std::unique_ptr<MicrophoneFeed> feed_;
  bool forced_ = false;
  bool running_ = false;
};

}  // namespace vornik
