#include "camera/extensions.h"

#include "engine/render/camera.h"

namespace vornik::extensions {

float toVisualBound(float posX) {
  const Camera* main = Camera::main();
  float halfWidth = main->aspect() * main->orthographicSize;
  return posX > 0 ? posX - halfWidth : posX + halfWidth;
}

}  // namespace vornik::extensions
