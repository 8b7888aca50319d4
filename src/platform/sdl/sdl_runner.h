#pragma once
// The desktop front-end: the game in a window, or rendered offscreen into a PNG.
//
// Window: resizable, F11 (or Alt+Enter) toggles full screen, the 16:9 game view is
// letterboxed into the window and drawn at the window's full pixel resolution
// (high-DPI aware), while the game itself sees the 1920×1080 reference screen; frames
// are paced by vsync (or by the game's frame-rate target without it), and the screen
// saver is held off while the game asks for the screen to stay awake.
//
// Screenshot: no display needed. The game runs exactly as it does headless (frames of
// 1/60 s on the 1920×1080 reference screen, the same scripted input), and every frame
// is drawn with the software renderer into an image of the requested size; the last
// one is written as PNG.
#include <optional>
#include <string>

#include "platform/headless/input_script.h"

namespace vornik {

class Engine;
class Application;

struct SdlRunOptions {
  std::string screenshotFile;  // empty: open a window
  std::optional<double> seconds;
  int width = 1280;
  int height = 720;
  bool stats = false;  // print "frames=N avg_ms=… p99_ms=…" at the end
  InputScript script;
};

/// The platform services of the desktop: the system's preferred languages and the
/// link opener. Install before the first scene loads.
void InstallDesktopPlatform(Application& app);

/// Runs the game in a window until it is closed (or `seconds` of real time pass).
/// Returns 0, or 2 after a fatal error or when no window can be opened.
int RunWindow(Engine& engine, SdlRunOptions& options);
/// Runs `seconds` of game and writes the last frame to the screenshot file.
int RunScreenshot(Engine& engine, SdlRunOptions& options);

}  // namespace vornik
