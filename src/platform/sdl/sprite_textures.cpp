/*
 * Makes one texture per sprite definition on first use and keeps it until the object is destroyed.
 * A definition with an image file is loaded from that file; any other comes from its baked picture
 * if that exists and has the right size, and is painted otherwise. Results are kept by the
 * definition's address, so a definition altered in place keeps its old texture. Problems gather as
 * text until the caller takes them.
 */
#include "platform/sdl/sprite_textures.h"

#include <vector>

#include <SDL2/SDL_image.h>

#include "engine/render/baked_sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_raster.h"
#include "platform/sdl/png_image.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {

SDL_Texture* Upload(SDL_Renderer* r, const RgbaImage& img) {
  if (img.width <= 0 || img.height <= 0) return nullptr;
  // ARGB8888: the format the software renderer's fastest alpha blitters work in.
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!t) return nullptr;
  // Bytes in the order R, G, B, A become one number per pixel: 255, 128, 0, 64 gives 0x40FF8000.
  std::vector<Uint32> argb(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint8_t* p = &img.pixels[i * 4];
    argb[i] = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | Uint32{p[2]};
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
  // Fully opaque pictures (sky, ground) are copied without blending: much quicker.
  bool opaque = true;
  // Looks at the alpha bytes alone (3, 7, 11, …) and stops at the first that is not 255.
  for (size_t i = 3; i < img.pixels.size() && opaque; i += 4) opaque = img.pixels[i] == 255;
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

// The content root is kept as a reference, so the caller's string must outlive this object.
SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const std::string& contentRoot, fs::path bakedDir)
    : renderer_(renderer), contentRoot_(contentRoot), bakedDir_(std::move(bakedDir)) {}

// Must run while the renderer still exists, since its textures go with it. Sprites that failed
// hold null.
SpriteTextures::~SpriteTextures() {
  for (auto& [def, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  if (dot_) SDL_DestroyTexture(dot_);
}

SDL_Texture* SpriteTextures::Dot() {
  if (!dot_) dot_ = Upload(renderer_, SoftDot(32));
  return dot_;
}

SDL_Texture* SpriteTextures::Of(const SpriteDef* sprite) {
  if (!sprite) return nullptr;
  auto it = textures_.find(sprite);
  // A null result is stored as well, so a broken sprite is tried and reported once, not every
  // frame.
  if (it == textures_.end()) it = textures_.emplace(sprite, Make(*sprite)).first;
  return it->second;
}

SDL_Texture* SpriteTextures::Make(const SpriteDef& def) {
  if (!def.image.empty()) {
    std::string path = (fs::path(contentRoot_) / def.image).string();
    SDL_Texture* t = IMG_LoadTexture(renderer_, path.c_str());
    if (!t) problems_ += def.file + ": /sprites/" + def.name + "/image: cannot read \"" + def.image + "\": " + IMG_GetError() + "\n";
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // An image sprite has no painted substitute: on failure null is returned.
    return t;
  }
  if (!bakedDir_.empty()) {
    const fs::path baked = bakedDir_ / BakedSpriteFile(def);
    // With an error code, a folder that cannot be examined counts as having no picture instead of
    // throwing.
    std::error_code ec;
    if (fs::exists(baked, ec)) {
      Result<RgbaImage> picture = ReadPng(baked);
      if (picture && picture->width == def.PixelWidth() && picture->height == def.PixelHeight()) {
        ++baked_;
        return Upload(renderer_, *picture);
      }
      // Damaged or not this sprite's: painted instead, and said, so that it is rebaked.
      problems_ += picture ? baked.string() + ": a picture of " + std::to_string(picture->width) + "x" +
                                 std::to_string(picture->height) + ", not the " + std::to_string(def.PixelWidth()) +
                                 "x" + std::to_string(def.PixelHeight()) + " of sprite \"" + def.name +
                                 "\"; painting it instead\n"
                           : picture.ErrorMessage() + "; painting sprite \"" + def.name + "\" instead\n";
    }
  }
  ++painted_;
  return Upload(renderer_, RasterizeSprite(def));
}

std::string SpriteTextures::TakeProblems() {
  std::string out;
  out.swap(problems_);
  return out;
}

}  // namespace vornik
