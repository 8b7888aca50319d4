#pragma once
// Position, rotation about the depth (z) axis and scale of an object, relative to its
// parent. World values are derived from the parent chain on demand, so they are never
// stale.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/vector.h"

namespace vornik {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local values (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  /// Rotation about z in degrees.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotation() const;
  void SetRotation(float degrees);
  Vec3 lossyScale() const;

  /// Turns about the local z axis by `degrees`.
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
  /// Moves by `delta`, measured along the object's own axes (Space::Self) or the
  /// world's axes.
  void Translate(Vec3 delta, Space space = Space::Self);

  /// The object's own x and y axes in world space (unit length).
  Vec2 right() const;
  Vec2 up() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformDirection(Vec2 local) const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the
  /// local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by a "/"-separated path of names ("Panel/Button").
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;

  /// Increases whenever this transform's own local values change; physics uses it to
  /// tell game code moving a body apart from the body moving itself.
  unsigned changeCount() const { return changeCount_; }

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();

  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  float localCos_ = 1, localSin_ = 0;  // of localRotation_, kept with it
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned changeCount_ = 0;
};

}  // namespace vornik
