#pragma once
// Turns SDL's input events into the engine's pointer events, in the pixels of the game
// screen (origin bottom left): the mouse is finger 0 (down, moves while held, up), touch
// devices give fingers 1 and up, and the mouse wheel pinches two virtual fingers about
// the cursor so that zooming works on a desktop. Keys: Escape clicks the visible pause
// (or close) button, F11 and Alt+Enter toggle full screen.
#include <map>

#include <SDL2/SDL.h>

#include "engine/core/vector.h"
#include "platform/sdl/view_fit.h"

namespace vornik {

class Engine;
class Input;

enum class KeyRequest { None, ToggleFullscreen, Escape };

class SdlInput {
 public:
  explicit SdlInput(Engine& engine);

  /// Where the game is drawn in the window, and the window's size in points (touch
  /// positions are fractions of it).
  void SetView(const ViewMap& map, int windowWidth, int windowHeight) {
    map_ = map;
    windowW_ = windowWidth;
    windowH_ = windowHeight;
  }
  /// Where pointer events go: the game's input, or a card shown over the game.
  void SetSink(Input& sink) { sink_ = &sink; }
  /// Handles one event; returns what a key asked of the window. Escape has already
  /// clicked the game's escape button unless a card is shown (sink not the game's).
  KeyRequest Handle(const SDL_Event& e);
  /// Once per frame before the engine's: moves the wheel's fingers, lifts them when idle.
  void BeginFrame(double realTime);

 private:
  Vec2 ToGame(float windowX, float windowY) const { return map_.WindowToGame(windowX, windowY); }
  Vec2 TouchToGame(float nx, float ny) const;
  Engine& engine_;
  Input* sink_;
  ViewMap map_;
  int windowW_ = 1280, windowH_ = 720;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
  // Wheel pinch.
  bool pinching_ = false;
  bool pinchStarted_ = false;
  Vec2 pinchCentre_;
  float pinchDistance_ = 0;
  float pendingWheel_ = 0;
  double lastWheel_ = 0;
  double now_ = 0;
};

}  // namespace vornik
