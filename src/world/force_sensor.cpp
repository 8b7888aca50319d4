#include "world/force_sensor.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"
#include "math/physics.h"

namespace vornik {

VORNIK_COMPONENT(ForceSensor);

namespace {
constexpr int kStepsAfterImpact = 3;
}

std::string ForceSensor::NumberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void ForceSensor::Awake() { rb2d = gameObject().GetComponent<Rigidbody2D>(); }

void ForceSensor::FixedUpdate() {
  livePhysicsTime += time().fixedDeltaTime();
  if (!keepRecording) return;
  recordedVelocity = rb2d->velocity();
  lastRecordedTime = livePhysicsTime;
}

void ForceSensor::OnCollisionEnter2D(const Collision2D&) {
  keepRecording = false;
  StartSequence(Span());
}

Sequence ForceSensor::Span() {
  for (int i = 0; i < kStepsAfterImpact; ++i) co_await WaitForFixedUpdate{};
  const Vec2 v = rb2d->velocity();
  impactTime = livePhysicsTime;
  velocityAfterImpact = v;
  // A span of 0 (a second contact measured in the step recording resumed) is not
  // guarded against: it logs an infinite or undefined force, as the formula gives.
  const float acceleration = ombrix::Physics::CalculateAcceleration(recordedVelocity, v, livePhysicsTime - lastRecordedTime);
  const float force = ombrix::Physics::CalculateForce(rb2d->mass(), acceleration);
  Log(gameObject().name + "crushed w/ " + NumberText(force) + " within " + NumberText(impactTime - lastRecordedTime));
  keepRecording = true;
}

}  // namespace vornik
