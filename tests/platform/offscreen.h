#pragma once
// An offscreen image with the software renderer drawing into it: the front-end's
// drawing, read back pixel by pixel, with no display.
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace vornik::testing {

struct Rgb {
  int r, g, b;
};

/// An offscreen image with a software renderer drawing into it.
class Offscreen {
 public:
  Offscreen(int w, int h) {
    SDL_Init(0);
    if (!TTF_WasInit()) TTF_Init();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Rgb At(int x, int y) const { return Read(surface, x, y); }
  static Rgb Read(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
  }
  std::vector<Uint32> Pixels() const {
    auto* p = static_cast<const Uint32*>(surface->pixels);
    return {p, p + surface->w * surface->h};
  }
  SDL_Rect Full() const { return {0, 0, surface->w, surface->h}; }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

}  // namespace vornik::testing
