/*
 * Names a sprite's baked picture from the painter's version, which the build must define, and the
 * sprite's definition.
 */
#include "engine/render/baked_sprite.h"

#include "engine/io/content_key.h"

#ifndef VORNIK_PAINTER_VERSION
#error "the build names the painter's version (a hash of the code that paints sprites)"
#endif

namespace vornik {

std::string BakedSpriteFile(const SpriteDef& sprite) {
  return "sprites/" + ContentKey(VORNIK_PAINTER_VERSION, sprite.definition) + ".png";
}

}  // namespace vornik
