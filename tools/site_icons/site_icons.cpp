// vornik_site_icons CONTENT OUT: the browser version's icons, painted at build time
// from the game's own art: the walking creature of the title screen on the page's
// dark blue, as icon-192.png and icon-512.png (the sizes phones ask for when the game
// is put on the home screen), icon-maskable-512.png (the creature smaller, inside the
// circle a phone may cut the icon to) and favicon.ico (32 and 16 pixels, PNG inside).
// Every file is written whole or not at all.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_raster.h"

namespace vornik {
namespace {

constexpr const char* kArt = "vornik_walker";
constexpr uint8_t kBackground[3] = {0x10, 0x16, 0x1f};  // the page's colour
constexpr uint8_t kGlow[3] = {0x2a, 0x35, 0x44};

/// The creature centred on a square of `size` pixels, filling `share` of it.
RgbaImage PaintIcon(const SpriteDef& art, int size, float share) {
  SpriteDef scaled = art;
  scaled.pixelsPerUnit = share * static_cast<float>(size) / std::max(art.size.x, art.size.y);
  const RgbaImage creature = RasterizeSprite(scaled);
  RgbaImage icon;
  icon.width = icon.height = size;
  icon.pixels.resize(static_cast<size_t>(size) * size * 4);
  const float half = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // A soft light behind the creature, dark towards the corners.
      const float d = std::min(1.0f, std::hypot(x + 0.5f - half, y + 0.5f - half) / half);
      uint8_t* p = icon.At(x, y);
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(kGlow[i] + (kBackground[i] - kGlow[i]) * d));
      p[3] = 255;
    }
  const int ox = (size - creature.width) / 2, oy = (size - creature.height) / 2;
  for (int y = 0; y < creature.height; ++y)
    for (int x = 0; x < creature.width; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
      const uint8_t* s = creature.At(x, y);
      uint8_t* p = icon.At(tx, ty);
      const float a = s[3] / 255.0f;
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(s[i] * a + p[i] * (1 - a)));
    }
  return icon;
}

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("cannot hold the icon: ") + SDL_GetError());
  // Room for the pixels stored raw: a PNG is never larger than that by more than its
  // headers.
  std::vector<uint8_t> bytes(image.pixels.size() * 2 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const int failed = rw ? IMG_SavePNG_RW(surface, rw, 0) : -1;
  const Sint64 written = rw ? SDL_RWtell(rw) : 0;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  if (failed || written <= 0) throw std::runtime_error(std::string("cannot encode the icon: ") + IMG_GetError());
  bytes.resize(static_cast<size_t>(written));
  return bytes;
}

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(v & 255);
  out.push_back((v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& out, unsigned v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

/// An icon file holding PNG images (browsers read that form of .ico).
std::vector<uint8_t> IcoOf(const std::vector<std::pair<int, std::vector<uint8_t>>>& pngs) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(pngs.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
  for (const auto& [size, png] : pngs) {
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<unsigned>(png.size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(png.size());
  }
  for (const auto& entry : pngs) out.insert(out.end(), entry.second.begin(), entry.second.end());
  return out;
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (Status s = WriteFileAtomic(path, bytes); !s) throw std::runtime_error(s.ErrorMessage());
}

}  // namespace
}  // namespace vornik

int main(int argc, char** argv) {
  using namespace vornik;
  if (argc != 3) {
    std::cerr << "usage: vornik_site_icons CONTENT_FOLDER OUTPUT_FOLDER\n";
    return 2;
  }
  try {
    auto library = SpriteLibrary::Load(argv[1]);
    const SpriteDef* art = library->Find(kArt);
    if (!art) throw std::runtime_error(std::string(argv[1]) + "/sprites: no sprite \"" + kArt + "\" to paint the icons from");
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (int size : {192, 512}) Write(out / ("icon-" + std::to_string(size) + ".png"), EncodePng(PaintIcon(*art, size, 0.78f)));
    Write(out / "icon-maskable-512.png", EncodePng(PaintIcon(*art, 512, 0.56f)));
    Write(out / "favicon.ico", IcoOf({{32, EncodePng(PaintIcon(*art, 32, 0.95f))}, {16, EncodePng(PaintIcon(*art, 16, 0.95f))}}));
  } catch (const std::exception& e) {
    std::cerr << "vornik_site_icons: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
