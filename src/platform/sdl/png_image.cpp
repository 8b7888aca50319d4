/*
 * Converts pictures to and from PNG: encoding goes through an SDL stream that appends to a byte
 * vector, with no file in between, and reading brings whatever format was loaded to tightly packed
 * RGBA. The RgbaImage encoder wraps its pixels in a surface and passes it to the surface encoder.
 */
#include "platform/sdl/png_image.h"

#include <cstring>

#include <SDL2/SDL_image.h>

namespace vornik {

Result<Bytes> EncodePng(SDL_Surface* surface) {
  Bytes bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return Error{std::string("cannot encode the image: ") + SDL_GetError()};
  // The stream holds a plain pointer to the local vector, which works because the stream is
  // finished before the function returns.
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<Bytes*>(self->hidden.unknown.data1)->size());
  };
  // The encoder only appends; a seek that asks where it is gets the end.
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<Bytes*>(self->hidden.unknown.data1)->size());
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
    return SDL_SetError("the PNG encoder may only append");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<Bytes*>(self->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size * count);
    // The return value counts items, not bytes; fewer than `count` would mean a failed write.
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  // The last argument lets SDL_image close the stream, which runs the close function above and
  // frees it, so it must not be freed here again.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return Error{std::string("cannot encode the image: ") + IMG_GetError()};
  return bytes;
}

Result<Bytes> EncodePng(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) return Error{"cannot encode an empty image"};
  // RGBA32 is the byte order r, g, b, a on every machine: the picture's own.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Error{std::string("cannot encode the image: ") + SDL_GetError()};
  // The surface borrows the image's pixels, so freeing it afterwards leaves them alone.
  Result<Bytes> bytes = EncodePng(surface);
  SDL_FreeSurface(surface);
  return bytes;
}

Result<RgbaImage> ReadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return Error{file.string() + ": cannot read the picture: " + IMG_GetError()};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Error{file.string() + ": cannot read the picture: " + SDL_GetError()};
  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Copied row by row, because a surface's rows may be padded: a picture 3 pixels wide has 12
  // bytes of pixels per row, while the pitch may be larger.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace vornik
