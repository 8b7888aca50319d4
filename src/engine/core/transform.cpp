/*
 * Converts points, rotations and scales between an object's local space and world space by walking
 * the parent chain, and edits that hierarchy. World setters turn their input into local values
 * through the parent and then call the local setters, which raise changeCount_. Children hold no
 * cached world state, so moving a parent needs no pass over its descendants.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/maths.h"

namespace vornik {
namespace {

Vec2 Rotated(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

Vec2 Rotated(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad;
  return Rotated(v, ombrix::Cos(r), ombrix::Sin(r));
}

}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++changeCount_;
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  const float r = degrees * kDeg2Rad;
  // Zero degrees bypasses the trigonometry, so unrotated objects get exactly 1 and 0.
  localCos_ = degrees == 0 ? 1.0f : ombrix::Cos(r);
  localSin_ = degrees == 0 ? 0.0f : ombrix::Sin(r);
  ++changeCount_;
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++changeCount_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  // Scale comes first, then rotation, then offset. With scale 2, rotation 90 and position (5, 0),
  // local (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  Vec2 p = Rotated(scaled, localCos_, localSin_) + localPosition_.xy();
  Vec3 inParent{p, local.z * localScale_.z + localPosition_.z};
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse: the outermost ancestor is removed first, then this offset,
  // rotation and scale.
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec2 d = Rotated(inParent.xy() - localPosition_.xy(), localCos_, -localSin_);
  // An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y),
          safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotated(local, rotation()); }
Vec2 Transform::right() const { return TransformDirection({1, 0}); }
Vec2 Transform::up() const { return TransformDirection({0, 1}); }

void Transform::Translate(Vec3 delta, Space space) {
  // Only rotation is applied to a Self delta, so the object's scale does not stretch the distance
  // moved.
  Vec3 worldDelta = space == Space::Self ? Vec3{TransformDirection(delta.xy()), delta.z} : delta;
  SetPosition(position() + worldDelta);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make the recursive world getters and root() run forever.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
  // World values must be read before the parent changes, since they are derived from it.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Under a parent scaled to zero on an axis, the world scale itself is kept as the local one.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  ++changeCount_;
  owner_.OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty and "." parts stay on the current object, so "Panel//Button" equals "Panel/Button" and
    // an empty path returns this transform.
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      // The first child with the name wins; a later namesake is not tried if the rest of the path
      // fails.
      if (c->owner_.name == part) { next = c; break; }
    }
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at the parent, so a transform is not its own child.
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace vornik
