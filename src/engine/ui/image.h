#pragma once
// A sprite stretched over its widget's rectangle. Sliced images keep the sprite's
// nine-slice borders unscaled (panels and buttons of any size); preserveAspect fits
// the sprite inside the rectangle without distorting it.
#include "engine/render/sprite_library.h"
#include "engine/scene/enum_names.h"
#include "engine/ui/graphic.h"

namespace vornik {

VORNIK_ENUM(ImageType, Simple, Sliced)

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType imageType = ImageType::Simple;
  bool preserveAspect = false;
  /// Fraction of the image shown, from the left (progress bars).
  float fillAmount = 1;
};

}  // namespace vornik
