#pragma once
// Measures the impact its body suffers. Every physics step it records the body's
// velocity; a contact stops the recording, and three physics steps later the velocity
// is measured again and the change of speed over the time since the last recording,
// times the body's mass, is written to the debug log as
//   "<name>crushed w/ <force> within <seconds>".
// Recording then resumes. Numbers are written in their shortest round-trip form.
#include <string>

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace vornik {

class Rigidbody2D;

class ForceSensor : public Component {
 public:
  Rigidbody2D* rb2d = nullptr;
  Vec2 recordedVelocity;
  Vec2 velocityAfterImpact;
  bool keepRecording = true;
  /// Physics time, in seconds, that this sensor has seen since it started.
  float livePhysicsTime = 0;
  float lastRecordedTime = 0;
  float impactTime = 0;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  /// The shortest text that reads back as exactly `value` ("-100", "0.06", "100000",
  /// "2.5E-07"); "NaN", "Infinity" and "-Infinity" for the values that are not finite.
  static std::string NumberText(float value);

 private:
  Sequence Span();
};

}  // namespace vornik
