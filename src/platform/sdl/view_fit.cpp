#include "platform/sdl/view_fit.h"

namespace vornik {

SDL_Rect Letterbox(int w, int h) {
  SDL_Rect r{0, 0, w, h};
  if (static_cast<long long>(w) * 9 > static_cast<long long>(h) * 16) {
    r.w = h * 16 / 9;
    r.x = (w - r.w) / 2;
  } else {
    r.h = w * 9 / 16;
    r.y = (h - r.h) / 2;
  }
  return r;
}

Vec2 ViewMap::WindowToGame(float x, float y) const {
  float px = x * pixelsPerPoint - static_cast<float>(view.x);
  float py = y * pixelsPerPoint - static_cast<float>(view.y);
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
