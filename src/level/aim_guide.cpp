/*
 * Start measures the shot once and fills a pool of inactive dots. From then on LateUpdate asks
 * Wanted whether to show them, has Predict step a simulated flight against the level's colliders,
 * and lays the resulting points on the dots. Until Start has found a dynamic body, predictable_
 * stays false and both Wanted and Predict yield nothing. The length of shown_ decides how many
 * dots are on.
 */
#include "level/aim_guide.h"

#include <algorithm>
#include <cmath>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/free_flight2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"
#include "level/vornik.h"

namespace vornik {

VORNIK_COMPONENT(AimGuide, VORNIK_FIELD(vornik).Required(), VORNIK_FIELD(dotTemplate).Required(),
                 VORNIK_FIELD(maxDots).Range(1, 64), VORNIK_FIELD(stepsPerDot).Range(1, 50),
                 VORNIK_FIELD(flightShare).Range(0.01, 1), VORNIK_FIELD(maxFlightSeconds).Range(0.1, 60),
                 VORNIK_FIELD(firstAlpha).Range(0, 1), VORNIK_FIELD(lastAlpha).Range(0, 1), VORNIK_NEEDS(GameManager));

namespace {

constexpr float kCirclePi = 3.14159265f;
// A shape closer than this to the spit's circle may already be caught by the
// physics' time-of-impact step: the dots end before it.
constexpr float kTouchMargin = 0.02f;

// Ground counts whether solid or trigger, a side bound only as a trigger; a solid collider tagged
// "Left Bound" is merely something the spit touches.
bool EndsFlight(const Collider2D& c) {
  const GameObject& o = c.gameObject();
  return o.CompareTag("Ground") || (c.isTrigger() && (o.CompareTag("Left Bound") || o.CompareTag("Right Bound")));
}

}  // namespace

void AimGuide::Start() {
  // What the shot is made of, read from its template without making one.
  auto parts = BuildDetached(vornik->spitTemplate);
  GameObject& spit = *parts.front();
  const Rigidbody2D* body = spit.GetComponent<Rigidbody2D>();
  const CircleCollider2D* circle = spit.GetComponent<CircleCollider2D>();
  if (body && body->bodyType() == RigidbodyType2D::Dynamic) {
    const Vec3 scale = spit.transform().localScale();
    // The larger axis sets the circle's size and the sign is dropped: radius 0.5 at scale (2, -3)
    // gives 1.5.
    radius_ = circle ? circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)) : 0;
    // An explicit mass as the body sets it; otherwise the circle's area times density,
    // as the physics computes it.
    mass_ = body->useAutoMass() ? (circle ? circle->density() * kCirclePi * radius_ * radius_ : 0) : body->BodyDef2D::mass;
    // Automatic mass without a circle comes out as 0 above; this floor keeps the mass positive.
    mass_ = std::max(mass_, 1e-4f);
    gravityScale_ = body->gravityScale();
    linearDamping_ = body->linearDamping();
    predictable_ = true;
  }
  dots_.reserve(maxDots);
  for (int i = 0; i < maxDots; ++i) {
    GameObject* dot = Instantiate(dotTemplate, transform().position());
    if (auto* sprite = dot->GetComponent<SpriteRenderer>()) {
      const float t = maxDots > 1 ? static_cast<float>(i) / (maxDots - 1) : 0;
      // Scales the template's own alpha. With three dots at 0.9 and 0.25 the middle one gets
      // 0.575; a lone dot takes t = 0, which avoids dividing by zero.
      sprite->color.a *= firstAlpha + (lastAlpha - firstAlpha) * t;
    }
    dot->SetActive(false);
    dots_.push_back(dot);
  }
}

bool AimGuide::Wanted() const {
  const Vornik& v = *vornik;
  if (!predictable_ || !v.isActiveAndEnabled() || v.cantSpit) return false;
  if (v.levelManager->gameState() != GameState::Charged) return false;
  return GameManager::Instance()->GameDataManager->aimGuide != 0;
}

void AimGuide::Predict(std::vector<Vec2>& out) {
  out.clear();
  if (!predictable_) return;
  const Vornik& v = *vornik;
  const float step = time().fixedDeltaTime();
  FreeFlight2D flight;
  flight.position = v.spawn->position().xy();
  flight.mass = mass_;
  flight.gravityScale = gravityScale_;
  flight.linearDamping = linearDamping_;
  flight.gravity = Physics2D::gravity();
  const Vec2 launch = v.AimDirection() * v.firingSpeed;

  path_.clear();
  // At least one step is flown even when maxFlightSeconds is shorter than the fixed step.
  const int limit = std::max(1, static_cast<int>(maxFlightSeconds / step));
  int clear = -1;          // steps before the first shape the spit would touch
  int flown = limit;       // steps until the ground or a side of the level
  for (int k = 1; k <= limit; ++k) {
    // The launch force goes into the first step only; passing it again would keep accelerating the
    // spit.
    flight.Step(step, k == 1 ? launch : Vec2{});
    path_.push_back(flight.position);
    touching_.clear();
    Physics2D::OverlapCircle(flight.position, radius_ + kTouchMargin, touching_, true);
    bool ends = false, touches = false;
    for (const Collider2D* c : touching_) {
      if (EndsFlight(*c)) ends = true;
      else if (!c->isTrigger()) touches = true;
    }
    // Only the first touch is kept, and the loop flies on past it because flightShare is measured
    // against the whole flight.
    if (clear < 0 && (touches || ends)) clear = k - 1;
    if (ends) {
      flown = k;
      break;
    }
  }
  if (clear < 0) clear = flown;
  // Example: a touch at step 21 and ground at step 90 give clear = 20 and flown = 90. A third of
  // the flight is 30, so 20 steps are shown, and with stepsPerDot 3 the dots stand at steps 3 to
  // 18, six in all.
  const int shownSteps = std::min(clear, static_cast<int>(std::floor(flown * flightShare)));
  // path_[k - 1] is the position after k steps, and shownSteps never exceeds the steps flown, so
  // the index stays inside. stepsPerDot must be at least 1 for k to advance.
  for (int k = stepsPerDot; k <= shownSteps && static_cast<int>(out.size()) < maxDots; k += stepsPerDot)
    out.push_back(path_[k - 1]);
}

void AimGuide::LateUpdate() {
  if (!Wanted()) {
    Hide();
    return;
  }
  Predict(shown_);
  for (size_t i = 0; i < dots_.size(); ++i) {
    GameObject* dot = dots_[i].Get();
    if (!dot) continue;
    const bool on = i < shown_.size();
    // The dot keeps its own z, since the prediction is flat.
    if (on) dot->transform().SetPosition(Vec3(shown_[i], dot->transform().position().z));
    if (dot->activeSelf() != on) dot->SetActive(on);
  }
}

void AimGuide::OnDisable() { Hide(); }

void AimGuide::Hide() {
  shown_.clear();
  for (auto& dot : dots_)
    if (dot && dot->activeSelf()) dot->SetActive(false);
}

}  // namespace vornik
