/*
 * Computes widget rectangles by walking the object tree down from a canvas, passing each child its
 * parent's map, rectangle and alpha. Parents are added before their children and siblings in child
 * order, which gives the drawing order that the hit test reverses. Nothing is cached: finding one
 * box lays out its whole canvas again.
 */
#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/render/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace vornik {

bool WidgetBox::Contains(Vec2 canvasPoint) const {
  // Testing in own coordinates keeps the check a plain range test even for a rotated or scaled
  // widget. Points on the edge count as inside.
  Vec2 l = toCanvas.Inverse().Apply(canvasPoint);
  return l.x >= min.x && l.x <= max.x && l.y >= min.y && l.y <= max.y;
}

namespace {

float OwnAlpha(const GameObject& o) {
  auto* g = o.GetComponent<AlphaGroup>();
  return g && g->enabled() ? Clamp01(g->alpha) : 1.0f;
}

void Walk(const GameObject& parent, const Affine2& parentToCanvas, Vec2 parentMin, Vec2 parentSize, float alpha,
          std::vector<WidgetBox>& out) {
  for (Transform* child : parent.transform().children()) {
    GameObject& g = child->gameObject();
    // Skipping an object drops its whole subtree; a nested canvas is laid out by its own
    // LayoutCanvas call.
    if (!g.activeInHierarchy() || g.IsDestroying() || g.GetComponent<Canvas>()) continue;
    float a = alpha * OwnAlpha(g);
    RectTransform* rt = g.GetComponent<RectTransform>();
    if (!rt) {
      // A plain grouping object: its children lay out in the same rectangle.
      Walk(g, parentToCanvas, parentMin, parentSize, a, out);
      continue;
    }
    Vec2 size = rt->SizeIn(parentSize);
    Vec2 pivotAt = parentMin + rt->PivotIn(parentSize);
    Vec3 s = g.transform().localScale();
    float press = 1;
    if (auto* sel = g.GetComponent<Selectable>()) press = sel->CurrentScale();
    // Scale applies first, then rotation, then the move to the pivot, so both act about the pivot.
    // The press shrink reaches the children through box.toCanvas.
    Affine2 local = Affine2::Translate(pivotAt) * Affine2::Rotate(g.transform().localRotation()) *
                    Affine2::Scale({s.x * press, s.y * press});
    WidgetBox box;
    box.object = &g;
    box.rect = rt;
    box.toCanvas = parentToCanvas * local;
    // With the pivot at (1, 1) and size 120 × 120, the box runs from -120 to 0 on both axes.
    box.min = {-rt->pivot.x * size.x, -rt->pivot.y * size.y};
    box.max = {(1 - rt->pivot.x) * size.x, (1 - rt->pivot.y) * size.y};
    box.alpha = a;
    out.push_back(box);
    Walk(g, box.toCanvas, box.min, size, a, out);
  }
}

}  // namespace

std::vector<WidgetBox> LayoutCanvas(const Canvas& canvas) {
  std::vector<WidgetBox> out;
  const GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return out;
  Walk(root, Affine2{}, {0, 0}, canvas.size(), AlphaGroup::EffectiveAlpha(root), out);
  return out;
}

bool FindWidgetBox(GameObject& widget, WidgetBox& out) {
  Canvas* canvas = nullptr;
  // The search starts at the parent, so a canvas on the widget itself is not used.
  for (Transform* t = widget.transform().parent(); t && !canvas; t = t->parent())
    canvas = t->gameObject().GetComponent<Canvas>();
  if (!canvas) return false;
  for (const WidgetBox& b : LayoutCanvas(*canvas))
    if (b.object == &widget) {
      out = b;
      return true;
    }
  return false;
}

}  // namespace vornik
