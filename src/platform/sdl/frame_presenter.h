#pragma once
// Draws one frame of the running game into a rectangle of an SDL renderer: every
// camera in order of depth with the sprites and particles of its layers (sorted by
// sorting order, then depth), then the UI canvases over the world.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/vector.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_renderer.h"

namespace vornik {

class CardOverlay;
class Engine;
class Camera;
class Canvas;
class SpriteRenderer;
class ParticleSystem;
struct WidgetBox;

class FramePresenter {
 public:
  /// Draws with the sprites' baked pictures of `bakedDir` (empty: every sprite is
  /// painted from its definition).
  FramePresenter(SDL_Renderer* renderer, Engine& engine, const std::string& bakedDir = {});
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  /// Finds the fonts; returns the problems found. The sprites' textures are made as
  /// the scenes first draw them.
  std::string Prepare();
  /// The problems met while drawing since the last call (a sprite's picture that
  /// cannot be read), one per line, and forgets them.
  std::string TakeProblems() { return sprites_.TakeProblems(); }
  const SpriteTextures& sprites() const { return sprites_; }
  /// Draws the frame into `view` (the letterboxed game area, in renderer pixels).
  void Draw(const SDL_Rect& view);
  /// Draws a card over the whole view (after Draw, before presenting).
  void DrawCard(const CardOverlay& card, const SDL_Rect& view);
  /// A block of text on a dark band across the top of the view; nothing when empty.
  void DrawNotice(const std::string& text, const SDL_Rect& view);
  /// The game's one-line notice to the player (Notice) on a dark band along the bottom
  /// of the view; nothing when empty. Drawn last, so that nothing covers it.
  void DrawGameNotice(const std::string& text, const SDL_Rect& view);

  /// Sprites and particles drawn in the last frame (benchmarks).
  int drawnLastFrame() const { return drawn_; }

 private:
  /// `text` centred on a dark band across the view, `top` and `height` in game pixels.
  void DrawTextBand(const std::string& text, const SDL_Rect& view, float top, float height, SDL_Color band,
                    float size, float wrap, const Color& ink);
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
  /// A line of text (or a wrapped block) centred on `centre`, at `px` view pixels.
  void DrawLabel(const std::string& font, const std::string& text, float px, float wrapWidth, SDL_FPoint centre,
                 Color colour, Color outline);
  void Blit(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, float angle, SDL_FPoint centre, SDL_RendererFlip flip,
            Color tint);
  /// A copy of `tex` scaled to w×h, made once the same size is asked for in two frames
  /// running (a zoom in progress keeps drawing scaled on the fly); null until then.
  SDL_Texture* Scaled(SDL_Texture* tex, int w, int h);
  /// Drops the scaled copies of a texture about to be destroyed.
  void Forget(SDL_Texture* tex);
  void Geometry(SDL_Texture* tex, float u0, float v0, float u1, float v1, SDL_FRect dst, float angle, SDL_FPoint centre,
                SDL_Color col);

  SDL_Renderer* renderer_;
  Engine& engine_;
  SpriteTextures sprites_;
  TextRenderer text_;
  std::vector<Item> items_;
  int drawn_ = 0;
  SDL_Rect clip_{0, 0, 0, 0};
  SDL_Rect view_{0, 0, 0, 0};
  long long frame_ = 0;
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  std::map<std::tuple<SDL_Texture*, int, int>, ScaledCopy> scaled_;
  std::map<SDL_Texture*, std::tuple<int, int, long long>> asked_;  // last size asked, and when
  size_t scaledPixels_ = 0;
};

}  // namespace vornik
