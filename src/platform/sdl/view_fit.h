#pragma once
// Where the game's picture goes in a window, and where a point of the window lands in
// the game. The game plays on a screen 1080 pixels high (origin at the bottom left)
// that is as wide as the window's shape allows, from the 16:9 reference (1920) up to
// 64:27 (2560): a 20:9 phone or a wide monitor sees more of the level sideways rather
// than bars. A window narrower than 16:9 shows the 16:9 screen with bars above and
// below, one wider than 64:27 bars at the sides. The same map serves drawing and
// pointing, so a widget is hit exactly where it is seen.
#include <SDL2/SDL_rect.h>

#include "engine/core/engine.h"
#include "engine/core/vector.h"

namespace vornik {

/// Widest game screen, in pixels at the reference height of 1080.
inline constexpr int kWidestScreen = 2560;

/// The game's screen for a drawable of w×h pixels (see above); the reference screen
/// for an empty one.
Screen GameScreenFor(int w, int h);
/// The largest rectangle of the screen's shape centred in w×h pixels.
SDL_Rect FitView(int w, int h, const Screen& screen);
/// The largest 16:9 rectangle centred in w×h pixels.
SDL_Rect Letterbox(int w, int h);

struct ViewMap {
  SDL_Rect view{0, 0, 1920, 1080};  // the game's rectangle, in drawable pixels
  float pixelsPerPoint = 1;         // drawable pixels per window coordinate (high DPI)
  Vec2 screen{1920, 1080};          // the game's screen

  /// A window coordinate (origin top left, in points) to game screen pixels. Points
  /// outside the view map beyond the screen's edges, as a finger off the picture does.
  Vec2 WindowToGame(float x, float y) const;
  /// Game screen pixels to drawable pixels (origin top left).
  SDL_FPoint GameToView(Vec2 p) const;
};

}  // namespace vornik
