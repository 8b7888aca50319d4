// The desktop's frame loop: frames paced by vsync, and never faster than the game's
// frame-rate target.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/sdl/window_session.h"

namespace vornik {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
/// A window frame this close to 1/60 s is taken as 1/60 s: display timing jitter.
constexpr double kFrameSnap = 0.002;

/// The refresh rate of the window's display, 0 when unknown.
int DisplayHz(SDL_Window* window) {
  SDL_DisplayMode mode;
  return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace

int RunWindow(Engine& engine, SdlRunOptions& o) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // we decide, from the game's setting
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SdlLibraries sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!sdl.ok) {
    std::cerr << "vornik: cannot start the window system: " << sdl.error << " (use --headless or --screenshot)\n";
    return 2;
  }
  // Without a display SDL falls back to a driver that draws nowhere; a player would
  // see nothing at all, so say so instead (unless that driver was asked for).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    std::cerr << "vornik: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                 "use --headless or --screenshot without one\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<WindowSession> session = WindowSession::Open(engine, o, error);
  if (!session) {
    std::cerr << "vornik: " << error << '\n';
    return 2;
  }
  auto start = Clock::now(), last = start;
  auto due = start;  // when the next frame may start
  while (true) {
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - start).count();
    double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
    if (std::abs(delta - kFrameSeconds) < kFrameSnap) delta = kFrameSeconds;
    last = now;
    if (!session->Frame({real, delta, real})) break;

    // Never faster than the game's target: vsync alone would run a 144 Hz display at
    // 144 frames a second (and a minimised window, which has no vsync, as fast as it
    // can). A late frame starts the count afresh instead of hurrying.
    const int fps = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate : 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    due = std::max(due + period, now + period / 2);
    if (Clock::now() > due) due = Clock::now();
    if (!session->vsync() || session->paused() || DisplayHz(session->window()) > fps + 1) {
      auto wait = due - Clock::now();
      if (wait > std::chrono::milliseconds(1))
        SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    }
  }
  return session->Finish();
}

}  // namespace vornik
