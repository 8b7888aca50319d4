#include "engine/core/time.h"

#include <algorithm>

namespace vornik {
namespace {
// A hitch of the real clock (a debugger stop, a dragged window) never turns into a
// burst of more than this much game time in one frame.
constexpr double kMaximumFrameDelta = 1.0 / 3.0;
// Tolerance for comparing accumulated times, far below one frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void Time::BeginFrame(double realDelta) {
  realTime_ += realDelta;
  unscaledDeltaTime_ = static_cast<float>(realDelta);
  double scaled = std::min(realDelta, kMaximumFrameDelta) * timeScale_;
  frameTime_ += scaled;
  deltaTime_ = static_cast<float>(scaled);
  ++frameCount_;
}

bool Time::FixedStepDue() const {
  return fixedTime_ + fixedDeltaTime_ <= frameTime_ + kTimeEpsilon;
}

void Time::BeginFixedStep() {
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace vornik
