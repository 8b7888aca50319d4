/*
 * Builds one SDL texture per sprite definition and hands it out by the definition's address.
 * Prepare walks the library, either loading the image a definition names or uploading the raster
 * painted from it, and Of is then a plain map lookup. As the keys are addresses, the library must
 * keep its definitions in place for as long as lookups are made. The destructor frees the
 * textures, so it has to run before the renderer is destroyed.
 */
#include "platform/sdl/sprite_textures.h"

#include <filesystem>
#include <vector>

#include <SDL2/SDL_image.h>

#include "engine/render/sprite_library.h"
#include "engine/render/sprite_raster.h"

namespace vornik {

namespace {

SDL_Texture* Upload(SDL_Renderer* r, const RgbaImage& img) {
  if (img.width <= 0 || img.height <= 0) return nullptr;
  // ARGB8888: the format the software renderer's fastest alpha blitters work in.
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!t) return nullptr;
  std::vector<Uint32> argb(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint8_t* p = &img.pixels[i * 4];
    // Shifts put the R, G, B, A bytes in place whatever the machine's byte order: 1, 2, 3, 255
    // becomes 0xFF010203.
    argb[i] = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | Uint32{p[2]};
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
  // Fully opaque pictures (sky, ground) are copied without blending: much quicker.
  bool opaque = true;
  for (size_t i = 3; i < img.pixels.size() && opaque; i += 4) opaque = img.pixels[i] == 255;
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
  for (auto& [def, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  if (dot_) SDL_DestroyTexture(dot_);
}

std::string SpriteTextures::Prepare(const SpriteLibrary& library, const std::string& contentRoot) {
  std::string problems;
  if (!dot_) dot_ = Upload(renderer_, SoftDot(32));
  for (auto& [name, def] : library.all()) {
    // A failed image is kept as a null entry, so a second call neither retries nor reports it.
    if (textures_.count(&def)) continue;
    SDL_Texture* t = nullptr;
    if (!def.image.empty()) {
      std::string path = (std::filesystem::path(contentRoot) / def.image).string();
      t = IMG_LoadTexture(renderer_, path.c_str());
      if (!t) problems += def.file + ": /sprites/" + name + "/image: cannot read \"" + def.image + "\": " + IMG_GetError() + "\n";
      else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    } else {
      t = Upload(renderer_, RasterizeSprite(def));
    }
    textures_[&def] = t;
  }
  return problems;
}

SDL_Texture* SpriteTextures::Of(const SpriteDef* sprite) const {
  auto it = textures_.find(sprite);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace vornik
