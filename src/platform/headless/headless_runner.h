#pragma once
// Runs the game without window or sound: every frame is exactly 1/60 s of real time
// (or as long as a recorded play's script says), input comes from a script, and the run ends after a number of frames or seconds,
// when the game is idle, or at a fatal error. Runs as fast as the machine allows.
// A card shown through CardShower() stays up and takes the scripted input until a tap
// on its close button, as it does in a window or a screenshot, so that one script
// plays one game in every mode.
#include <optional>
#include <string>

#include "platform/headless/card_overlay.h"
#include "platform/headless/input_script.h"

namespace vornik {

class Engine;

struct HeadlessLimits {
  std::optional<long long> frames;
  std::optional<double> seconds;  // real time
  bool untilIdle = false;
};

class HeadlessRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  HeadlessRunner(Engine& engine, InputScript script = {}) : engine_(engine), script_(std::move(script)) {}

  /// Runs frames until a limit is reached. Returns 0, or 2 after a fatal error (the
  /// message is in Engine::fatalError()).
  int Run(const HeadlessLimits& limits);
  /// Runs exactly one frame, feeding the scripted input due in it (to the card while
  /// one is up); returns the frame's length in seconds.
  double Step();

  /// Shows cards over this run's game; valid as long as the runner.
  CardOverlay::ShowCard CardShower();
  const CardOverlay& cards() const { return cards_; }

 private:
  Engine& engine_;
  InputScript script_;
  CardOverlay cards_;
};

}  // namespace vornik
