#pragma once
// The game in a window, one frame at a time: the window and its renderer, the drawing,
// the sound device, the input events and the full-screen cards. The loop that calls
// Frame() is the platform's own: a paced loop on the desktop, the browser's animation
// frames on the web; everything a frame does is here, so both play alike.
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "platform/headless/card_overlay.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/mixer_device.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_runner.h"

namespace vornik {

class Engine;
class PreferenceStore;

class WindowSession {
 public:
  /// Opens the window (full screen when the preference says so), its renderer and the
  /// sound device, and finds the fonts; the art and sounds are made ready as they are
  /// first drawn and played, from the options' baked folder where it has them. Returns null, with the reason in
  /// `error`, when no window can be opened. Problems with the content are reported on
  /// standard error and the game plays on without what failed.
  static std::unique_ptr<WindowSession> Open(Engine& engine, SdlRunOptions& options, std::string& error);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  /// The times of one frame: real time since the start (which `seconds` ends at), the
  /// frame's length, and the time up to which scripted input is due in it.
  struct Clock {
    double real = 0;
    double delta = 0;
    double inputDue = 0;
  };
  /// Handles the waiting events, feeds the scripted input due, runs one frame and
  /// presents it. Returns false once the run is over (the window closed, `seconds` or
  /// `frames` reached, or a fatal error); the frame is then not run.
  bool Frame(const Clock& clock);

  /// Whether the renderer waits for the display's refresh when presenting.
  bool vsync() const { return vsync_; }
  /// Whether the window is minimised or covered (the game is paused).
  bool paused() const { return paused_; }
  /// The page covers the game (the turn-the-phone card): paused as when minimised,
  /// until it is uncovered and shown.
  void SetCovered(bool covered);
  /// Opens the sound device if it is not open (see soundWaitsForGesture); what loops
  /// (the music) starts on it.
  void OpenSound();
  SDL_Window* window() const { return window_; }
  const FrameStats& stats() const { return stats_; }
  /// Stops the sound, disconnects the cards and prints the statistics when asked for.
  /// Returns the run's exit status (0, or 2 after a fatal error).
  int Finish();

 private:
  WindowSession(Engine& engine, SdlRunOptions& options, SDL_Window* window, SDL_Renderer* renderer);
  void Prepare();
  void HandleEvents();
  /// Pauses or resumes the game and its sound when hidden or covered changes.
  void UpdatePause();

  Engine& engine_;
  SdlRunOptions& options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  PreferenceStore& prefs_;
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool paused_ = false;
  bool hidden_ = false;   // minimised, or a tab in the background
  bool covered_ = false;  // see SetCovered
  bool running_ = true;
  bool finished_ = false;
  int screenSaver_ = -1;
  long long frames_ = 0;  // frames run
  // Destroyed before the renderer they draw with.
  std::unique_ptr<FramePresenter> presenter_;
  std::unique_ptr<MixerDevice> mixer_;
  SdlInput input_;
  CardOverlay cards_;
  FrameStats stats_;
};

}  // namespace vornik
