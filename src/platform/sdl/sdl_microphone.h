#pragma once
// The desktop's default capture device through SDL2, as the game's microphone: opened
// only while voice control listens, read on the main thread each frame (queued
// capture, no callback thread), mono 32-bit float at 16 kHz. The browser build makes
// its own in platform/web/browser_microphone.cpp: the page's capture, which must be
// granted and heard before it counts.
#include <memory>

#include "engine/audio/microphone.h"

namespace vornik {

std::unique_ptr<MicrophoneFeed> MakeSdlMicrophone();

}  // namespace vornik
