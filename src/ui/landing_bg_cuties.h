#pragma once
// The title background: the creature and three companions walk together across the
// screen, to the right and then back to the left, for as long as the screen is shown.
// Each walk starts the four at fixed places, draws one speed of 2, 3 or 4 units per
// second for all of them, and keeps setting that velocity after every physics step
// until the creature has passed the far mark; 5 s of game time later the walk the
// other way begins. The creature's sprite is mirrored while it walks left.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/vector.h"

namespace vornik {

class Rigidbody2D;
class SpriteRenderer;

class LandingBGCuties : public Component {
 public:
  Ref<GameObject> cutieG, cutieY, cutieP;
  /// The creature's sprite.
  Ref<SpriteRenderer> sr;

  void Start() override;

 private:
  Sequence MoveR();
  Sequence MoveL();
  /// Places the four at their start places, unrotated, at z 0.
  void Place(Vec2 creature, Vec2 g, Vec2 y, Vec2 p);
  void SetVelocities(float vx);

  Rigidbody2D* rb2d_ = nullptr;
  Rigidbody2D* crb2dG_ = nullptr;
  Rigidbody2D* crb2dY_ = nullptr;
  Rigidbody2D* crb2dP_ = nullptr;
  // Start places of the walk to the right (creature, then companions), then to the left;
  // the companions start ahead of the creature in the walking direction.
  Vec2 LPos_{-10.62f, -2.08f}, LPosG_{0.4099998f, -3.25f}, LPosY_{-2.6f, -3.25f}, LPosP_{-5.32f, -3.25f};
  Vec2 RPos_{46.24f, -2.08f}, RPosG_{35.48539f, -3.25f}, RPosY_{38.20541f, -3.25f}, RPosP_{41.21543f, -3.25f};
};

}  // namespace vornik
