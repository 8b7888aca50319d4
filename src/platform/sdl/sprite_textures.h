#pragma once
// The textures of the content's sprites, made once at start-up: generated sprites are
// painted from their definitions, image sprites loaded with SDL2_image.
#include <map>
#include <string>

#include <SDL2/SDL.h>

namespace vornik {

struct SpriteDef;
class SpriteLibrary;

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  /// Makes the texture of every sprite of the library. Returns the problems (an image
  /// that cannot be read), one per line; the sprites concerned draw nothing.
  std::string Prepare(const SpriteLibrary& library, const std::string& contentRoot);
  /// The sprite's texture, or null.
  SDL_Texture* Of(const SpriteDef* sprite) const;
  /// The soft round dot particles use by default.
  SDL_Texture* Dot() const { return dot_; }

 private:
  SDL_Renderer* renderer_;
  std::map<const SpriteDef*, SDL_Texture*> textures_;
  SDL_Texture* dot_ = nullptr;
};

}  // namespace vornik
