#pragma once
// The creature's eye follows the shot: while a projectile of the level flies, the pupil
// turns toward it; otherwise it looks ahead along the aim. The pupil moves within
// `reach` of the eye's centre, smoothly, in the head's own frame (so it turns with the
// head). It only moves a picture: nothing of the play depends on it.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace vornik {

class Vornik;

class CreatureEyes : public Component {
 public:
  /// The pupil, a child of this object.
  Ref<Transform> pupil;
  /// Centre of the eye in this object's local space.
  Vec2 eyeCentre;
  /// Furthest the pupil's centre moves from the eye's centre.
  float reach = 0.09f;
  /// Where the eye looks when there is no shot, in this object's local space.
  Vec2 restDirection{1, -0.3f};
  /// How quickly the pupil reaches where it looks (per second).
  float followSpeed = 10;

  void Start() override;
  void LateUpdate() override;

  /// Where the pupil's centre goes now: toward the flying shot, or along restDirection.
  Vec2 TargetOffset() const;

 private:
  Vornik* creature_ = nullptr;  // on this object: its level's projectile
  Vec2 offset_;
};

}  // namespace vornik
