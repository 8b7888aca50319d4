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
  // The shortest digits that read back as exactly `value`, written the way the game's
  // other tools print a float: plain for decimal exponents -5 to 6, otherwise with an
  // "E", a sign and at least two exponent digits ("2.5E-07", "1E+07").
  char sci[32];
  const std::string digits(sci, std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr);
  const size_t e = digits.find('e');
  const int exponent = std::stoi(digits.substr(e + 1));
  if (exponent >= -5 && exponent < 7) {
    char fixed[64];
    return std::string(fixed, std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed).ptr);
  }
  std::string mantissa = digits.substr(0, e);
  std::string exp = std::to_string(std::abs(exponent));
  if (exp.size() < 2) exp = "0" + exp;
  return mantissa + "E" + (exponent < 0 ? "-" : "+") + exp;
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
