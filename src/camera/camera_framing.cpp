#include "camera/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "camera/cam_controller.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/core/maths.h"

namespace vornik {

VORNIK_COMPONENT(CameraFraming, VORNIK_FIELD(restSize).Range(0, 1e4), VORNIK_FIELD(groundShown),
                 VORNIK_FIELD(groundLine), VORNIK_FIELD(creature), VORNIK_FIELD(behindCreature).Range(0, 1e4),
                 VORNIK_FIELD(margin).Range(0, 1e4), VORNIK_FIELD(headroom).Range(0, 1e4));

namespace {

/// The playfield's camera layer, where pieces and the creature are drawn.
constexpr const char* kPlayfield = "Default";

void Grow(std::optional<WorldBox>& box, const WorldBox& more) { box = box ? box->Union(more) : more; }

/// The box of one sprite: as it stands, or (`anyTurn`) wherever it may turn about its
/// own position, as the creature's head does while it aims.
std::optional<WorldBox> SpriteBox(const SpriteRenderer& s, bool anyTurn) {
  if (!s.sprite || !s.enabled() || s.layer != kPlayfield) return std::nullopt;
  const SpriteDef& def = *s.sprite.def;
  const Transform& t = s.transform();
  const Vec3 scale = t.lossyScale();
  const float w = def.size.x * std::fabs(scale.x), h = def.size.y * std::fabs(scale.y);
  if (w <= 0 || h <= 0) return std::nullopt;
  const bool fx = s.flipX != (scale.x < 0), fy = s.flipY != (scale.y < 0);
  const float px = fx ? 1 - def.pivot.x : def.pivot.x, py = fy ? 1 - def.pivot.y : def.pivot.y;
  const Vec2 at = t.position().xy();
  // Corners relative to the pivot, before the turn.
  const Vec2 corners[4] = {{-px * w, -py * h}, {(1 - px) * w, -py * h}, {-px * w, (1 - py) * h}, {(1 - px) * w, (1 - py) * h}};
  if (anyTurn) {
    float r = 0;
    for (Vec2 c : corners) r = std::max(r, c.Magnitude());
    return WorldBox{at.x - r, at.y - r, at.x + r, at.y + r};
  }
  const float a = t.rotation() * kDeg2Rad, cs = ombrix::Cos(a), sn = ombrix::Sin(a);
  std::optional<WorldBox> box;
  for (Vec2 c : corners) {
    const Vec2 p{at.x + c.x * cs - c.y * sn, at.y + c.x * sn + c.y * cs};
    Grow(box, WorldBox{p.x, p.y, p.x, p.y});
  }
  return box;
}

std::optional<WorldBox> TreeBox(const Transform& object, bool anyTurn) {
  if (!object.gameObject().activeInHierarchy()) return std::nullopt;
  std::optional<WorldBox> box;
  object.gameObject().ForEachComponent<SpriteRenderer>([&](const SpriteRenderer& s) {
    if (auto b = SpriteBox(s, anyTurn)) Grow(box, *b);
  });
  for (const Transform* child : object.children())
    if (auto b = TreeBox(*child, anyTurn)) Grow(box, *b);
  return box;
}

}  // namespace

WorldBox WorldBox::Union(const WorldBox& o) const {
  return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right), std::max(top, o.top)};
}

std::optional<WorldBox> DrawnBox(const Transform& object) { return TreeBox(object, false); }

void CameraFraming::Awake() {
  if (auto* rig = gameObject().GetComponent<CamController>()) Apply(*rig);
}

std::optional<CameraFraming::RestView> CameraFraming::Measure(const World& world) const {
  std::optional<WorldBox> box;
  // Every object with a body is a piece of the level (a block, an enemy, a box, a
  // boom, a deck); the ground and the zones have none.
  for (const auto& o : world.objects())
    if (o->activeInHierarchy() && o->GetComponent<Rigidbody2D>())
      if (auto b = DrawnBox(o->transform())) Grow(box, *b);
  if (const Transform* c = creature.Get()) {
    if (auto b = TreeBox(*c, true)) Grow(box, *b);
    const Vec3 feet = c->position();
    Grow(box, WorldBox{feet.x - behindCreature, feet.y, feet.x, feet.y});
  }
  if (!box) return std::nullopt;

  RestView v;
  v.content = {box->left - margin, groundLine - groundShown, box->right + margin, box->top + headroom};
  const float width = v.content.right - v.content.left, height = v.content.top - v.content.bottom;
  const float fit = std::max(width / (2 * kNarrowestAspect), height / 2);
  v.size = restSize > 0 ? restSize : fit;
  // Centred on the content; a view too tight for it keeps the creature's end.
  v.centreX = std::min((v.content.left + v.content.right) / 2, v.content.left + v.size * kNarrowestAspect);
  return v;
}

void CameraFraming::Apply(CamController& rig) const {
  const std::optional<RestView> view = Measure(engine().world);
  const float size = view ? view->size : (restSize > 0 ? restSize : rig.defGameplayOrtho);
  for (const Ref<Camera>* c : {&rig.cameraMain, &rig.cam1, &rig.cam2, &rig.cam3})
    if (Camera* camera = c->Get()) camera->orthographicSize = size;
  rig.defGameplayOrtho = size;
  rig.orthoMin = std::min(rig.orthoMin, size);
  rig.orthoMax = std::max(rig.orthoMax, size);
  // At the rest size the bottom edge of the view is groundShown below the ground line;
  // zooming out from there raises the camera by as much as the view grows.
  rig.adjustCameraAfter = size;
  rig.camStartingY = groundLine - groundShown + size;
  Transform& t = rig.transform();
  Vec3 p = t.position();
  t.SetPosition({p.x, rig.camStartingY, p.z});
  if (!view) return;

  if (Transform* rest = rig.LeftTogglePoint.Get()) {
    Vec3 r = rest->position();
    rest->SetPosition({view->centreX, r.y, r.z});
  }
  // A timed move keeps borderSafetyGap inside the edges: content that reaches closer
  // to an edge than that moves the edge out, or a focus would cut it off.
  const float gap = std::max(rig.borderSafetyGap, 0.0f);
  if (Transform* edge = rig.leftBOUND.Get()) {
    Vec3 e = edge->position();
    if (view->content.left - gap < e.x) edge->SetPosition({view->content.left - gap, e.y, e.z});
  }
  if (Transform* edge = rig.rightBOUND.Get()) {
    Vec3 e = edge->position();
    if (view->content.right + gap > e.x) edge->SetPosition({view->content.right + gap, e.y, e.z});
  }
}

}  // namespace vornik
