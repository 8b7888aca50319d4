#pragma once
// Where a widget sits inside its parent widget (or its canvas), in canvas units of the
// reference resolution. The anchors are fractions of the parent's rectangle; the
// widget's size is the anchored span plus sizeDelta, and its pivot (a fraction of its
// own size) sits at the anchor point plus anchoredPosition. The object's Transform adds
// scale and rotation about the pivot (pop-ins, spinning icons), passed on to children.
//
//   {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
//    "anchoredPosition": [-40, -40], "sizeDelta": [120, 120]}   // top-right corner
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// The widget's size for a parent of size `parentSize`.
  Vec2 SizeIn(Vec2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  }
  /// Where the pivot sits, in the parent's rectangle coordinates (origin at its lower left).
  Vec2 PivotIn(Vec2 parentSize) const {
    Vec2 span{parentSize.x * (anchorMax.x - anchorMin.x), parentSize.y * (anchorMax.y - anchorMin.y)};
    return {parentSize.x * anchorMin.x + span.x * pivot.x + anchoredPosition.x,
            parentSize.y * anchorMin.y + span.y * pivot.y + anchoredPosition.y};
  }
};

}  // namespace vornik
