#pragma once
// The textures of the content's sprites, each made the first time it is drawn, so that
// a scene costs only the sprites it shows: a generated sprite is loaded from its baked
// picture, or painted from its definition when the baked folder has none for it (a
// content folder without baked files, or a definition changed under --watch); an
// image sprite is loaded with SDL2_image.
#include <filesystem>
#include <map>
#include <string>

#include <SDL2/SDL.h>

namespace vornik {

struct SpriteDef;

class SpriteTextures {
 public:
  /// `contentRoot` holds the image sprites' files (read at each use: the engine's
  /// content may be loaded later); `bakedDir` the baked pictures (empty: every
  /// generated sprite is painted).
  SpriteTextures(SDL_Renderer* renderer, const std::string& contentRoot, std::filesystem::path bakedDir);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  /// The sprite's texture, made now if this is its first use; null for none or when it
  /// cannot be made (the reason is among the problems).
  SDL_Texture* Of(const SpriteDef* sprite);
  /// The soft round dot particles use by default.
  SDL_Texture* Dot();
  /// The problems met since the last call (an image that cannot be read, a damaged
  /// baked picture), one per line naming the file, and forgets them.
  std::string TakeProblems();

  /// Whether the sprite's texture has been made (it was drawn).
  bool Holds(const SpriteDef* sprite) const { return textures_.count(sprite) != 0; }
  /// Sprites loaded from baked pictures and sprites painted, so far.
  int baked() const { return baked_; }
  int painted() const { return painted_; }

 private:
  SDL_Texture* Make(const SpriteDef& sprite);

  SDL_Renderer* renderer_;
  const std::string& contentRoot_;
  std::filesystem::path bakedDir_;
  std::map<const SpriteDef*, SDL_Texture*> textures_;
  SDL_Texture* dot_ = nullptr;
  std::string problems_;
  int baked_ = 0;
  int painted_ = 0;
};

}  // namespace vornik
