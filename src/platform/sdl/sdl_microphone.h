#pragma once
// The desktop's default capture device through SDL2, as the game's microphone: opened
// only while voice control listens, read on the main thread each frame (queued
// capture, no callback thread), mono 32-bit float at 16 kHz.
#include <memory>

#include "engine/audio/microphone.h"

namespace vornik {

std::unique_ptr<MicrophoneFeed> MakeSdlMicrophone();

}  // namespace vornik
