#pragma once
// Something a widget draws (an image or a text), tinted by `color`. With raycastTarget
// it takes touches: it blocks the world behind it (the pointer-over-widget test) and
// passes presses to the button, toggle or slider it belongs to.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

}  // namespace vornik
