#pragma once
// Where the game's picture goes in a window, and where a point of the window lands in
// the game. The game always plays on its reference screen (1920×1080, origin at the
// bottom left); the window shows it in the largest 16:9 rectangle that fits, centred,
// with bars on the other sides. The same map serves drawing and pointing, so a widget
// is hit exactly where it is seen.
#include <SDL2/SDL_rect.h>

#include "engine/core/vector.h"

namespace vornik {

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
