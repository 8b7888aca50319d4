#pragma once
// Where a generated sprite's picture is kept once baked: below the baked folder, named
// by the key of its definition and of the painter, so that a changed definition (or a
// changed painter) never finds a stale picture, and an unchanged one is never baked
// twice.
#include <string>

#include "engine/render/sprite_def.h"

namespace vornik {

/// "sprites/<key>.png", relative to the baked folder. Only generated sprites (no
/// image file) are baked.
std::string BakedSpriteFile(const SpriteDef& sprite);

}  // namespace vornik
