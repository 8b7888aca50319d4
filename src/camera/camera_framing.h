#pragma once
// How a level is framed when the camera is at rest: the orthographic size of the view,
// where its centre rests and how much of the ground shows under the ground line.
//
// By default the framing is measured from the level itself, so that a new level needs
// no hand tuning: the smallest view that holds, on the narrowest screen the game plays
// on (16:9; narrower ones get bars), the creature with the shot markers behind it and
// every piece of the level whole (every object with a body: pieces, enemies, boxes,
// booms, bridge decks), with a margin at the sides and room for the score labels
// above. Wider screens see the same height and more at the sides. A designer who wants
// another size sets `restSize`; a tighter view keeps the creature at its left edge.
//
// At creation it gives every camera of the rig that size and makes it the normal
// playing size, moves the rig's left toggle point (the camera's rest x) to the view's
// centre, widens the level's edge markers where the content would otherwise reach
// past them (a timed move stops short of them), puts the camera at the height where
// the view's bottom edge lies `groundShown` below the ground line, and sets the zoom's
// height rule to keep that bottom edge when the player zooms out. Sits on the main
// camera's object beside the CamController.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class CamController;
class World;

/// An axis-aligned box in world units.
struct WorldBox {
  float left = 0, bottom = 0, right = 0, top = 0;

  /// The smallest box holding both.
  WorldBox Union(const WorldBox& o) const;
  bool Contains(const WorldBox& o) const {
    return o.left >= left && o.right <= right && o.bottom >= bottom && o.top <= top;
  }
};

/// What the player sees of an object and its children on the playfield: the boxes of
/// their sprites in their present pose; none for an object that draws nothing there.
std::optional<WorldBox> DrawnBox(const Transform& object);

class CameraFraming : public Component {
 public:
  /// Aspect (width over height) of the narrowest screen without bars.
  static constexpr float kNarrowestAspect = 16.0f / 9.0f;

  /// Orthographic size at rest (half the visible height, world units); 0 measures it
  /// from the level's content.
  float restSize = 0;
  /// World units of ground visible below the ground line.
  float groundShown = 1.5f;
  /// Height of the top of the ground.
  float groundLine = 0;
  /// The creature at the launcher's end; kept whole in the view at rest.
  Ref<Transform> creature;
  /// World units behind the creature's feet kept in view: where its shot markers stand.
  float behindCreature = 3;
  /// World units kept free at either side of the content.
  float margin = 0.6f;
  /// World units kept free above the highest piece, under the score labels.
  float headroom = 1.6f;

  /// The view at rest on a screen of the narrowest aspect, for what a world holds.
  struct RestView {
    float size = 0;     ///< orthographic size
    float centreX = 0;  ///< where the camera rests
    WorldBox content;   ///< what it holds: the content with its margins, down to the view's bottom edge
  };
  /// The rest view for `world` as it is now; none when there is nothing to frame (no
  /// creature and no piece).
  std::optional<RestView> Measure(const World& world) const;

  /// Writes the framing into the rig of `rig`; the camera keeps its x and z.
  void Apply(CamController& rig) const;

  void Awake() override;
};

}  // namespace vornik
