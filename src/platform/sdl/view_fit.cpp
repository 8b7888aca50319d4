/*
 * Chooses a game screen for a window's shape, centres it there and converts points in both
 * directions, flipping y because the game counts from the bottom.
 */
#include "platform/sdl/view_fit.h"

#include <algorithm>

namespace vornik {

Screen GameScreenFor(int w, int h) {
  Screen s;
  if (w <= 0 || h <= 0) return s;
  // Adding h / 2 rounds to the nearest: 2400 × 1080 gives 2400, while a square window gives 1080
  // and is raised to 1920.
  const long long wide = (static_cast<long long>(w) * s.height + h / 2) / h;
  s.width = static_cast<int>(std::clamp<long long>(wide, s.width, kWidestScreen));
  return s;
}

SDL_Rect FitView(int w, int h, const Screen& screen) {
  SDL_Rect r{0, 0, w, h};
  const long long sw = screen.width, sh = screen.height;
  if (sw <= 0 || sh <= 0) return r;
  // Compares the shapes without dividing. A 1600 × 1200 window with a 1920 × 1080 screen goes to
  // the other branch: 900 high, starting at y = 150.
  if (static_cast<long long>(w) * sh > static_cast<long long>(h) * sw) {
    r.w = static_cast<int>((h * sw + sh / 2) / sh);  // rounded: a screen widened to the
                                                     // window's shape fills all of it
    r.x = (w - r.w) / 2;
  } else {
    r.h = static_cast<int>((w * sh + sw / 2) / sw);
    r.y = (h - r.h) / 2;
  }
  return r;
}

SDL_Rect Letterbox(int w, int h) { return FitView(w, h, Screen{}); }

Vec2 ViewMap::WindowToGame(float x, float y) const {
  float px = x * pixelsPerPoint - static_cast<float>(view.x);
  float py = y * pixelsPerPoint - static_cast<float>(view.y);
  // An empty view gets a factor of 1 instead of a division by zero.
  float kx = view.w > 0 ? screen.x / static_cast<float>(view.w) : 1;
  float ky = view.h > 0 ? screen.y / static_cast<float>(view.h) : 1;
  return {px * kx, screen.y - py * ky};
}

SDL_FPoint ViewMap::GameToView(Vec2 p) const {
  float kx = screen.x > 0 ? static_cast<float>(view.w) / screen.x : 1;
  float ky = screen.y > 0 ? static_cast<float>(view.h) / screen.y : 1;
  return {static_cast<float>(view.x) + p.x * kx, static_cast<float>(view.y) + (screen.y - p.y) * ky};
}

}  // namespace vornik
