#pragma once
// A text label: UTF-8 text drawn in its widget's rectangle with a named font of
// content/fonts/fonts.json, at fontSize canvas units, aligned inside the rectangle and
// wrapped at its width. An outline (outlineWidth > 0) keeps labels readable over the
// world. Labels do not take touches unless raycastTarget is set.
#include <string>

#include "engine/scene/enum_names.h"
#include "engine/ui/graphic.h"

namespace vornik {

VORNIK_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font = "default";
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  Color outlineColor{0, 0, 0, 0.6f};
  float outlineWidth = 0;
  /// Drop shadow offset in canvas units (0, 0: none).
  Vec2 shadow{0, 0};
  Color shadowColor{0, 0, 0, 0.35f};
};

}  // namespace vornik
