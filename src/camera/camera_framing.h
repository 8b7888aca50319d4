#pragma once
// How a level is framed when the camera is at rest: the orthographic size of the view
// and how much of the ground shows under the ground line. At start it gives every
// camera of the rig that size and makes it the normal playing size, puts the camera
// at the height where the view's bottom edge lies `groundShown` below the ground line,
// and sets the zoom's height rule to keep that bottom edge when the player zooms out.
// A level tunes its framing with these three values instead of the eight camera
// settings they decide. Sits on the main camera's object beside the CamController.
#include "engine/core/component.h"

namespace vornik {

class CamController;

class CameraFraming : public Component {
 public:
  /// Orthographic size at rest (half the visible height, world units).
  float restSize = 6.5f;
  /// World units of ground visible below the ground line.
  float groundShown = 1.5f;
  /// Height of the top of the ground.
  float groundLine = 0;

  /// Writes the framing into the rig of `rig`; the camera keeps its x and z.
  void Apply(CamController& rig) const;

  void Awake() override;
};

}  // namespace vornik
