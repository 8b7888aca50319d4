#pragma once
// Draws one frame of the running game into a rectangle of an SDL renderer: every
// camera in order of depth with the sprites and particles of its layers (sorted by
// sorting order, then depth), then the UI canvases over the world.
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/vector.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_renderer.h"

namespace vornik {

class Engine;
class Camera;
class Canvas;
class SpriteRenderer;
class ParticleSystem;
struct WidgetBox;

class FramePresenter {
 public:
  FramePresenter(SDL_Renderer* renderer, Engine& engine);

  /// Makes the sprite textures and finds the fonts; returns the problems found.
  std::string Prepare();
  /// Draws the frame into `view` (the letterboxed game area, in renderer pixels).
  void Draw(const SDL_Rect& view);

  /// Sprites and particles drawn in the last frame (benchmarks).
  int drawnLastFrame() const { return drawn_; }

 private:
  struct Item {
    int order;
    float z;
    int seq;
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
  };
  void DrawCamera(const Camera& cam, const SDL_Rect& view);
  void DrawCanvas(const Canvas& canvas, const SDL_Rect& view);
  void DrawImage(const WidgetBox& box, const SDL_Rect& view, float scale);
  void DrawText(const WidgetBox& box, const SDL_Rect& view, float scale);
  void Blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, float angle, SDL_FPoint centre, SDL_RendererFlip flip,
            Color tint);

  SDL_Renderer* renderer_;
  Engine& engine_;
  SpriteTextures sprites_;
  TextRenderer text_;
  std::vector<Item> items_;
  int drawn_ = 0;
  SDL_Rect clip_{0, 0, 0, 0};
};

}  // namespace vornik
