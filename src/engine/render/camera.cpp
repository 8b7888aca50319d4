/*
 * Converts points between world, viewport and screen space. The screen conversions only scale by
 * the screen size and leave position, rotation and zoom to the viewport conversions, which undo
 * each other. Awake adds the camera to the RenderRegistry, where main() looks for the main camera.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(Camera, VORNIK_FIELD(orthographicSize), VORNIK_FIELD(depth), VORNIK_FIELD(clearToColor),
                 VORNIK_FIELD(backgroundColor), VORNIK_FIELD(layers));

void Camera::Awake() { RenderRegistry::Of(engine()).Add(this); }

// Null when no engine is current or the engine has no RenderRegistry, so callers must check.
Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  auto* registry = e ? e->GetSubsystem<RenderRegistry>() : nullptr;
  return registry ? registry->MainCamera() : nullptr;
}

float Camera::aspect() const {
  const Screen& s = engine().screen;
  // A screen without height counts as square, which avoids a division by zero.
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

bool Camera::ShowsLayer(const std::string& layer) const {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  // The viewport centre (0.5, 0.5) gives offset zero. With orthographicSize 5 and aspect 2, the
  // corner (1, 1) gives (10, 5), which is then rotated and moved to the camera.
  Vec2 local{(v.x - 0.5f) * 2 * orthographicSize * aspect(), (v.y - 0.5f) * 2 * orthographicSize};
  float r = transform().rotation() * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  Vec3 p = transform().position();
  return {p.x + local.x * cs - local.y * sn, p.y + local.x * sn + local.y * cs, p.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec3 p = transform().position();
  Vec2 d{w.x - p.x, w.y - p.y};
  // The negated angle undoes the camera's rotation, and it must come after subtracting the
  // position, the reverse of ViewportToWorldPoint.
  float r = -transform().rotation() * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  Vec2 local{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // A view of no size maps every point to the centre instead of dividing by zero.
  return {halfW > 0 ? local.x / (2 * halfW) + 0.5f : 0.5f, halfH > 0 ? local.y / (2 * halfH) + 0.5f : 0.5f, w.z - p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  const Screen& sc = engine().screen;
  return ViewportToWorldPoint({s.x / static_cast<float>(sc.width), s.y / static_cast<float>(sc.height), s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  const Screen& sc = engine().screen;
  Vec3 v = WorldToViewportPoint(w);
  return {v.x * static_cast<float>(sc.width), v.y * static_cast<float>(sc.height), v.z};
}

Vec2 Camera::ViewMin() const {
  Vec3 p = transform().position();
  return {p.x - orthographicSize * aspect(), p.y - orthographicSize};
}

Vec2 Camera::ViewMax() const {
  Vec3 p = transform().position();
  return {p.x + orthographicSize * aspect(), p.y + orthographicSize};
}

}  // namespace vornik
