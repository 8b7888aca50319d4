#pragma once
// Draws one sprite at its object's transform: mirrored on either axis, tinted by a
// colour (alpha included), in the order of sortingOrder (higher on top), then depth
// (farther z first), then creation. A disabled renderer, or one on an inactive object,
// draws nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite_library.h"

namespace vornik {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  bool flipX = false;
  bool flipY = false;
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;
  /// The camera layer it belongs to (see Camera::layers).
  std::string layer = "Default";

  /// Shows the sprite named `name` from the content ("" shows none). False when the
  /// content has no such sprite (the current one stays).
  bool SetSprite(const std::string& name);

  void Awake() override;
};

}  // namespace vornik
