#pragma once
// The aim guide: while the creature is charged and a touch would fire, a short row of
// dots shows where the spit would fly if fired now. It shows the first part of the
// flight (`flightShare` of the time until the shot would come down on the ground or
// leave the level) and ends sooner, before the first shape the spit would touch.
//
// The dots come from the shot's own launch: the projectile template's body (mass,
// gravity scale, damping) and circle (a projectile of another shape is treated as a
// point for what it would touch), the creature's firingSpeed along its aim acting
// as a force over one physics step, the world's gravity and the fixed step, stepped as
// the physics steps a body (FreeFlight2D). Each dot is where the spit will be after a
// whole number of steps, so the dots lie on the flown path. The guide only reads the
// world: no body, contact, random draw or trace line comes from it.
//
// Hidden while the player's aimGuide preference is 0, while a tutorial holds the shot
// back to teach the sweep (the creature's cantSpit), and while the creature is off.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Collider2D;
class Vornik;

class AimGuide : public Component {
 public:
  Ref<Vornik> vornik;
  /// One dot (a sprite); the guide makes `maxDots` of them when it starts.
  TemplateRef dotTemplate;
  int maxDots = 12;
  /// Physics steps between two dots (the first dot is this many steps out).
  int stepsPerDot = 3;
  /// The part of the flight shown.
  float flightShare = 1.0f / 3;
  /// A flight is followed at most this long (a shot into the sky with no ground).
  float maxFlightSeconds = 8;
  /// Opacity of the first and of the last dot (the row fades out along the flight).
  float firstAlpha = 0.9f;
  float lastAlpha = 0.25f;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Whether the guide is to be seen now (charged, allowed, switched on).
  bool Wanted() const;
  /// Where the dots go for the aim the creature has now, nearest first; empty when
  /// the projectile has no body to predict.
  void Predict(std::vector<Vec2>& out);
  /// The dots shown after the last update, nearest first (empty while hidden).
  const std::vector<Vec2>& shownDots() const { return shown_; }
  /// Physics steps from the spit's creation to each shown dot.
  int StepsToDot(size_t dot) const { return static_cast<int>(dot + 1) * stepsPerDot; }

 private:
  void Hide();

  bool predictable_ = false;
  float mass_ = 1, gravityScale_ = 1, linearDamping_ = 0, radius_ = 0;
  std::vector<Ref<GameObject>> dots_;
  std::vector<Vec2> shown_;
  std::vector<Vec2> path_;             // scratch: the flight after each step
  std::vector<Collider2D*> touching_;  // scratch: what one step's circle overlaps
};

}  // namespace vornik
