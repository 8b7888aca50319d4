#pragma once
// PNG files through SDL2_image: screenshots and baked sprite pictures are encoded in
// memory (so that a file is written whole or not at all), and a baked picture is read
// back into exactly the pixels it was made from.
#include <filesystem>

#include <SDL2/SDL.h>

#include "engine/io/files.h"
#include "engine/render/sprite_raster.h"

namespace vornik {

/// The surface as PNG bytes.
Result<Bytes> EncodePng(SDL_Surface* surface);
/// The picture as PNG bytes (RGBA, alpha not premultiplied).
Result<Bytes> EncodePng(const RgbaImage& image);
/// The picture of a PNG file as RGBA pixels; an error names the file and the reason.
Result<RgbaImage> ReadPng(const std::filesystem::path& file);

}  // namespace vornik
