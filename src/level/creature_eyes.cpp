/*
 * Each LateUpdate asks TargetOffset where the pupil belongs and moves offset_ part of the way
 * there, then writes it to the pupil.
 */
#include "level/creature_eyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "level/level_manager.h"
#include "level/vornik.h"
#include "engine/core/maths.h"

namespace vornik {

VORNIK_COMPONENT(CreatureEyes, VORNIK_FIELD(pupil), VORNIK_FIELD(eyeCentre), VORNIK_FIELD(reach),
                 VORNIK_FIELD(restDirection), VORNIK_FIELD(followSpeed));

void CreatureEyes::Start() {
  creature_ = gameObject().GetComponent<Vornik>();
  // Starting on the target spares the first frames a slide from the eye's centre.
  offset_ = TargetOffset();
}

Vec2 CreatureEyes::TargetOffset() const {
  Vec2 look = restDirection;
  const LevelManager* level = creature_ && creature_->levelManager ? creature_->levelManager.Get() : nullptr;
  if (level && level->existingSpit) {
    // The shot's direction seen from the eye, turned into the head's own frame.
    const Vec3 eye = transform().TransformPoint(Vec3{eyeCentre.x, eyeCentre.y, 0});
    const Vec3 shot = level->existingSpit->transform().position();
    // A shot at 90 degrees seen from a head turned by 30 lies at 60 in the head's frame.
    const float a = ombrix::Atan2(shot.y - eye.y, shot.x - eye.x) - transform().rotation() * kDeg2Rad;
    look = {ombrix::Cos(a), ombrix::Sin(a)};
  }
  const float length = look.Magnitude();
  // Only the direction of restDirection counts; a zero one centres the pupil.
  return length > 1e-6f ? look * (reach / length) : Vec2{};
}

void CreatureEyes::LateUpdate() {
  if (!pupil) return;
  const Vec2 target = TargetOffset();
  // The cap at 1 stops a long frame from overshooting: speed 10 over 0.2 s would give 2.
  offset_ += (target - offset_) * std::min(1.0f, followSpeed * time().deltaTime());
  const Vec3 at = pupil->localPosition();
  pupil->SetLocalPosition({eyeCentre.x + offset_.x, eyeCentre.y + offset_.y, at.z});
}

}  // namespace vornik
