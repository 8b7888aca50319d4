#pragma once
// An orthographic camera. It looks along +z at the world from its object's position
// (rotation about z turns the view), showing orthographicSize world units above and
// below its centre and aspect × that to the sides. Cameras draw in order of depth
// (lowest first); each draws the sprite layers it lists, so parallax background
// cameras show their own layer before the main camera draws the playfield over them.
// The main camera is the first active one tagged "MainCamera".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class Camera : public Component {
 public:
  /// Half the visible height in world units.
  float orthographicSize = 5;
  float depth = 0;
  /// Fills the view before drawing; otherwise it draws over the cameras before it.
  bool clearToColor = false;
  Color backgroundColor{0.45f, 0.7f, 0.95f, 1};
  /// Sprite layers this camera draws ("Default" is every sprite's default layer).
  std::vector<std::string> layers{"Default"};

  /// The main camera of the running game, or null.
  static Camera* main();
  /// Width over height of the screen the game draws to.
  float aspect() const;
  bool ShowsLayer(const std::string& layer) const;

  /// Screen pixels (origin bottom left, y up) to world units; z is the distance in front
  /// of the camera, so the result lies at the camera's z plus that.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// World units to screen pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The same with viewport coordinates (0..1 across the screen).
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// Visible world rectangle (ignoring rotation): min and max corners.
  Vec2 ViewMin() const;
  Vec2 ViewMax() const;

  void Awake() override;
};

}  // namespace vornik
