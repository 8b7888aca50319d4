#include "platform/headless/headless_runner.h"

#include "engine/core/engine.h"

namespace vornik {

double HeadlessRunner::Step() {
  // 1/60 s, unless a recorded play says how long the window's frame was.
  const double length = script_.FrameLength(engine_.time.frameCount() + 1);
  script_.Feed(engine_.time.realtimeSinceStartup() + length, cards_.showing() ? cards_.input() : engine_.input);
  if (cards_.showing()) cards_.Update(length);
  engine_.RunFrame(length);
  return length;
}

CardOverlay::ShowCard HeadlessRunner::CardShower() {
  return [this](const CardContent& card, std::function<void()> closed) {
    cards_.Show(card, std::move(closed), engine_.input);
  };
}

int HeadlessRunner::Run(const HeadlessLimits& limits) {
  // Without any limit a headless run would never end: it then stops when idle.
  bool untilIdle = limits.untilIdle || (!limits.frames && !limits.seconds);
  long long frames = 0;
  while (engine_.fatalError().empty()) {
    if (limits.frames && frames >= *limits.frames) break;
    if (limits.seconds && engine_.time.realtimeSinceStartup() + 1e-9 >= *limits.seconds) break;
    // Idle only counts once the scripted input is spent and no scene load is waiting.
    if (untilIdle && frames > 0 && script_.Finished() && !engine_.scenes.loadPending() && engine_.IsIdle()) break;
    Step();
    ++frames;
  }
  return engine_.fatalError().empty() ? 0 : 2;
}

}  // namespace vornik
