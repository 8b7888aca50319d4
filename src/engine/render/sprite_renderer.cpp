/*
 * Makes sprite renderers loadable by declaring their content fields, hands each one to its
 * engine's render registry on waking, and swaps sprites by name.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_registry.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(SpriteRenderer, VORNIK_FIELD(sprite), VORNIK_FIELD(flipX), VORNIK_FIELD(flipY), VORNIK_FIELD(color),
                 VORNIK_FIELD(sortingOrder), VORNIK_FIELD(layer));

void SpriteRenderer::Awake() { RenderRegistry::Of(engine()).Add(this); }

bool SpriteRenderer::SetSprite(const std::string& name) {
  if (name.empty()) {
    sprite = {};
    return true;
  }
  // Looked up aside, so a miss cannot clear the field.
  SpriteRef s = FindSprite(name);
  if (!s) return false;
  sprite = s;
  return true;
}

}  // namespace vornik
