#pragma once
// Turns SDL's input events into the engine's pointer events, in the pixels of the game
// view (origin bottom left): the mouse is finger 0 (down, moves while held, up), touch
// devices give fingers 1 and up, and the mouse wheel pinches two virtual fingers about
// the cursor so that zooming works on a desktop. Keys: Escape clicks the visible pause
// (or close) button, F11 toggles full screen.
#include <map>

#include <SDL2/SDL.h>

#include "engine/core/vector.h"

namespace vornik {

class Engine;

class SdlInput {
 public:
  explicit SdlInput(Engine& engine) : engine_(engine) {}

  /// The game view inside the drawable area, and the ratio of drawable pixels to window
  /// coordinates (high-DPI screens).
  void SetView(const SDL_Rect& view, float pixelsPerPoint) {
    view_ = view;
    pixelsPerPoint_ = pixelsPerPoint;
  }
  /// Handles one event; returns true when it asks for full screen to be toggled.
  bool Handle(const SDL_Event& e);
  /// Once per frame before the engine's: moves the wheel's fingers, lifts them when idle.
  void BeginFrame(double realTime);

 private:
  Vec2 ToGame(float windowX, float windowY) const;
  Vec2 TouchToGame(float nx, float ny) const;
  Engine& engine_;
  SDL_Rect view_{0, 0, 1280, 720};
  float pixelsPerPoint_ = 1;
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
