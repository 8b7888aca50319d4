/*
 * Moves a level marker's x by half the main camera's visible width toward the level's middle: for
 * a half width of 10, markers at 25 and -25 give 15 and -15.
 */
#include "camera/extensions.h"

#include "engine/render/camera.h"

namespace vornik::extensions {

float mainHalfWidth() {
  const Camera* main = Camera::main();
  return main->aspect() * main->orthographicSize;
}

float toVisualBound(float posX) { return toVisualBound(posX, mainHalfWidth()); }

float toVisualBound(float posX, float halfWidth) { return posX > 0 ? posX - halfWidth : posX + halfWidth; }

}  // namespace vornik::extensions
