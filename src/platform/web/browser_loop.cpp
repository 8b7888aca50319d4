// The browser's frame loop: one game frame per animation frame of the page. A scripted
// run (an input file) steps as a headless run does (1/60 s a frame, or the lengths a
// recorded play gives), so that it plays out the same whatever the browser's frame rate;
// it also runs at the page's fastest pace: frames one after another for a slice of the
// page's clock, then a zero timeout for the browser's own work, never waiting for an
// animation frame. Otherwise frames follow the page's clock. The run's end is announced
// on the console as "done".
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/sdl/window_session.h"

namespace vornik {

namespace {

struct BrowserRun {
  Engine* engine = nullptr;
  SdlRunOptions* options = nullptr;
  std::unique_ptr<SdlLibraries> sdl;
  std::unique_ptr<WindowSession> session;
  bool fixedStep = false;
  bool timeoutTimed = false;  // a scripted run's loop waits for no animation frame
  double start = 0, last = 0;  // seconds of the page's clock
};

BrowserRun& TheRun() {
  static BrowserRun run;
  return run;
}

// Milliseconds of the page's clock a scripted run steps before it lets the browser
// deliver its events (console output, the tester's messages).
constexpr double kScriptedSliceMs = 30;

// One frame; false when the run has ended.
bool StepFrame(BrowserRun& run) {
  WindowSession::Clock clock;
  if (run.fixedStep) {
    // As a headless run steps: 1/60 s, unless a recorded play says how long the
    // window's frame was.
    clock.real = run.engine->time.realtimeSinceStartup();
    clock.delta = run.options->script.FrameLength(run.engine->time.frameCount() + 1);
    clock.inputDue = clock.real + clock.delta;
  } else {
    const double now = emscripten_get_now() / 1000.0;
    clock.real = now - run.start;
    clock.delta = std::min(0.1, now - run.last);
    clock.inputDue = clock.real;
    run.last = now;
  }
  return run.session->Frame(clock);
}

void AnimationFrame(void*) {
  BrowserRun& run = TheRun();
  bool going = StepFrame(run);
  if (run.fixedStep) {
    // From the first frame on (the loop's timing can only be set once it runs).
    if (!run.timeoutTimed) run.timeoutTimed = emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0) == 0;
    const double sliceEnd = emscripten_get_now() + kScriptedSliceMs;
    while (going && emscripten_get_now() < sliceEnd) going = StepFrame(run);
  }
  if (going) return;
  emscripten_cancel_main_loop();
  const int status = run.session->Finish();
  if (status != 0) std::cout << "vornik: " << run.engine->fatalError() << std::endl;
  if (run.options->seconds) std::cout << "done" << std::endl;
}

}  // namespace

int RunWindow(Engine& engine, SdlRunOptions& o) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  BrowserRun& run = TheRun();
  run.sdl = std::make_unique<SdlLibraries>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!run.sdl->ok) {
    std::cout << "vornik: cannot start the page's canvas: " << run.sdl->error << std::endl;
    return 2;
  }
  // Sound may start only inside a gesture of the player's: the page opens it at the
  // first touch, click or key (vornik_page_gesture).
  o.soundWaitsForGesture = true;
  // The canvas is sized by the page (the whole browser window); the window follows it.
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 1 && cssH >= 1) {
    o.width = static_cast<int>(cssW);
    o.height = static_cast<int>(cssH);
  }
  std::string error;
  run.session = WindowSession::Open(engine, o, error);
  if (!run.session) {
    std::cout << "vornik: " << error << std::endl;
    return 2;
  }
  run.engine = &engine;
  run.options = &o;
  run.fixedStep = !o.script.Finished();
  run.start = run.last = emscripten_get_now() / 1000.0;
  // Never returns: the page's animation frames call the loop from now on, and the
  // caller's objects (the engine among them) stay alive for them.
  emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, 1);
  return 0;
}

}  // namespace vornik

// What the page tells the game, called from its own event handlers.
extern "C" {

/// A touch, click or key of the player's, called inside that event: the sound opens
/// there, so the browser lets it start.
EMSCRIPTEN_KEEPALIVE void vornik_page_gesture() {
  if (vornik::TheRun().session) vornik::TheRun().session->OpenSound();
}

/// The page covers the game (the turn-the-phone card: 1) or shows it again (0).
EMSCRIPTEN_KEEPALIVE void vornik_page_covered(int covered) {
  if (vornik::TheRun().session) vornik::TheRun().session->SetCovered(covered != 0);
}
}
