#pragma once
// The desktop front-end: the game in a window, or rendered offscreen into a PNG.
//
// Window: resizable; full screen follows the preference "fullscreen" (1: on), which F11
// and Alt+Enter flip and store, and which a settings control may set at any time. The
// 16:9 game view is letterboxed into the window and drawn at the window's full pixel
// resolution (high-DPI aware), while the game itself sees the 1920×1080 reference
// screen. Frames are paced by vsync and never run faster than the game's frame-rate
// target (60 unless the game sets one); a frame within 2 ms of 1/60 s counts as 1/60 s
// exactly, so that a steady display gives the game steady steps; the screen saver is held off while the game
// asks for the screen to stay awake. With --stats the window is paced by a timer
// instead of vsync, so that each frame's time is its own work (update, drawing,
// presenting) and not the wait for the display.
//
// Screenshot: no display needed. The game runs exactly as it does headless (frames of
// 1/60 s on the 1920×1080 reference screen, the same scripted input), and every frame
// is drawn with the software renderer into an image of the requested size; the last
// one is written as PNG.
//
// Both show the cards handed to the shower of `connectCards` full-screen over the game
// (see CardOverlay); in a screenshot, as headless, the script's taps close them.
#include <functional>
#include <optional>
#include <string>

#include "platform/headless/input_script.h"
#include "platform/headless/card_overlay.h"

namespace vornik {

class Engine;
class Application;

struct SdlRunOptions {
  std::string screenshotFile;  // empty: open a window
  std::optional<double> seconds;
  std::optional<long long> frames;  // also ends the run after this many frames
  int width = 1280;
  int height = 720;
  /// Print, after the first frame, "start: cpu_s=… sprites_baked=… …" (what the start
  /// cost and where its sprites and sounds came from), and "frames=N avg_ms=… p99_ms=…"
  /// at the end.
  bool stats = false;
  /// The folder of baked sprites and sounds; empty, or a file missing in it: the
  /// sprite is painted, the sound synthesised.
  std::string bakedDir;
  /// The sound device opens only when WindowSession::OpenSound is called (a browser
  /// allows sound to start only inside the player's first touch, click or key).
  bool soundWaitsForGesture = false;
  InputScript script;
  /// Called with the card shower when the run starts, and with an empty one at its end.
  std::function<void(CardOverlay::ShowCard)> connectCards;
  /// Called after every frame with the frame's length in seconds of real time (a
  /// recorder of play keeps those that were not 1/60 s).
  std::function<void(double)> afterFrame;
  /// Window: called before every frame (a live reload looks at the files).
  std::function<void()> beforeFrame;
  /// Window: while this gives text, it is shown over the game (a reload's content error).
  std::function<std::string()> notice;
};

/// The preference that holds the window's full-screen choice (1: full screen).
inline constexpr const char* kFullscreenPreference = "fullscreen";

/// The platform services of the desktop: the system's preferred languages and the
/// link opener. Install before the first scene loads.
void InstallDesktopPlatform(Application& app);

/// Runs the game in a window until it is closed (or `seconds` of real time or `frames`
/// frames pass).
/// Returns 0, or 2 after a fatal error or when no window can be opened.
int RunWindow(Engine& engine, SdlRunOptions& options);
/// Runs `seconds` of game (1 when unset), or `frames` frames when fewer, and writes
/// the last frame to the screenshot file.
int RunScreenshot(Engine& engine, SdlRunOptions& options);

}  // namespace vornik
