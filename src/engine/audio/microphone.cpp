#include "engine/audio/microphone.h"

#include "engine/core/engine.h"

namespace vornik {

VORNIK_SUBSYSTEM(Microphone);

Microphone& Microphone::Of(Engine& engine) { return *engine.GetSubsystem<Microphone>(); }

void Microphone::SetFeed(std::unique_ptr<MicrophoneFeed> feed, bool forcesVoiceControl) {
  Stop();
  feed_ = std::move(feed);
  forced_ = feed_ && forcesVoiceControl;
}

MicrophoneCheck Microphone::CheckDevice() {
  if (!feed_) return MicrophoneCheck::Missing;
  if (running_) return MicrophoneCheck::Live;
  // Opening is the only reliable test of a capture device (one may have been plugged
  // in since); the feed decides how.
  return feed_->Check();
}

bool Microphone::Start() {
  if (running_) return true;
  if (!feed_) return false;
  running_ = feed_->Open();
  return running_;
}

void Microphone::Stop() {
  if (running_ && feed_) feed_->Close();
  running_ = false;
}

void Microphone::Read(double gameSeconds, std::vector<float>& out) {
  if (running_) feed_->Read(gameSeconds, out);
}

}  // namespace vornik
