/*
 * Drives the title background as two sequences that hand over to each other: each places the
 * group, moves it at one drawn speed until the creature crosses a mark, pauses and starts the
 * other. Only the creature's own x is tested; the companions just share its velocity.
 */
#include "ui/landing_bg_cuties.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(LandingBGCuties, VORNIK_FIELD(cutieG), VORNIK_FIELD(cutieY), VORNIK_FIELD(cutieP),
                 VORNIK_FIELD(sr));

namespace {

constexpr float kRightMark = 27;  // the walk to the right ends once the creature is past it
constexpr float kLeftMark = -5;   // the walk to the left ends once the creature is below it
const WaitForSeconds kPause(5);

// A companion that is not set gives null here, and PlaceAt and SetVelocities skip nulls, so a
// scene may leave one out.
Rigidbody2D* BodyOf(const Ref<GameObject>& o) { return o ? o->GetComponent<Rigidbody2D>() : nullptr; }

void PlaceAt(GameObject* o, Vec2 p) {
  if (!o) return;
  o->transform().SetPosition({p.x, p.y, 0});
  o->transform().SetRotation(0);
}

}  // namespace

void LandingBGCuties::Start() {
  rb2d_ = gameObject().GetComponent<Rigidbody2D>();
  crb2dG_ = BodyOf(cutieG);
  crb2dY_ = BodyOf(cutieY);
  crb2dP_ = BodyOf(cutieP);
  StartSequence(MoveR());
}

void LandingBGCuties::Place(Vec2 creature, Vec2 g, Vec2 y, Vec2 p) {
  PlaceAt(&gameObject(), creature);
  PlaceAt(cutieG.Get(), g);
  PlaceAt(cutieY.Get(), y);
  PlaceAt(cutieP.Get(), p);
}

void LandingBGCuties::SetVelocities(float vx) {
  for (Rigidbody2D* rb : {rb2d_, crb2dG_, crb2dY_, crb2dP_})
    if (rb) rb->SetVelocity({vx, 0});
}

Sequence LandingBGCuties::MoveR() {
  if (sr) sr->flipX = false;
  Place(LPos_, LPosG_, LPosY_, LPosP_);
  const int speed = random().Range(2, 5);  // 2, 3 or 4
  while (transform().position().x <= kRightMark) {
    // Setting the velocity anew after each physics step overrides what the step did to it, such as
    // drag or gravity, and keeps the four at one speed.
    co_await WaitForFixedUpdate{};
    SetVelocities(static_cast<float>(speed));
  }
  // Nothing here stops the bodies at the mark, so they may move on during the pause; the next
  // walk's Place puts them back at fixed places.
  co_await kPause;
  StartSequence(MoveL());
}

Sequence LandingBGCuties::MoveL() {
  if (sr) sr->flipX = true;
  Place(RPos_, RPosG_, RPosY_, RPosP_);
  const int speed = random().Range(2, 5);
  while (transform().position().x >= kLeftMark) {
    co_await WaitForFixedUpdate{};
    SetVelocities(-static_cast<float>(speed));
  }
  co_await kPause;
  StartSequence(MoveR());
}

}  // namespace vornik
