/*
 * Takes an explosive box from arming to destruction through short sequences and a few flags. Start
 * settles the kind and the force and begins the arming wait; a hard enough contact then starts
 * ShakeBox, which ends in Explode or Fireworks. Explode sets liftoff so that a later landing can
 * end the box, while Fireworks ends it by a timer. These ways, and a trigger that EnterEdge
 * accepts, meet in DestroyObj, where destroyed_ lets sound, effects and score happen once. Awake
 * has to come first, because it fills the pointers the rest use.
 */
#include "world/tnt.h"

#include <cmath>

#include "camera/cam_controller.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/scene/instantiate.h"
#include "world/level_report.h"
#include "world/piece_play.h"
#include "world/score_pop_up.h"
#include "world/sfx_manager.h"
#include "world/structure_type.h"

namespace vornik {

VORNIK_COMPONENT(Tnt, VORNIK_FIELD(explosiveType), VORNIK_FIELD(destroyParticleTNT),
                 VORNIK_FIELD(destroyParticleFireworks), VORNIK_FIELD(left), VORNIK_FIELD(right),
                 VORNIK_FIELD(randomizeType), VORNIK_FIELD(upForceMin).Range(-1e6, 1e6), VORNIK_FIELD(upForceMax).Range(-1e6, 1e6),
                 VORNIK_FIELD(sideForce).Range(-1e6, 1e6), VORNIK_FIELD(destroySideIn).Range(0, 3600), VORNIK_FIELD(explosiveSensitivity).Range(0, 1e6),
                 VORNIK_FIELD(explosion), VORNIK_FIELD(fireworks), VORNIK_FIELD(burnerObject),
                 VORNIK_FIELD(scoreVal).Range(0, 1e6), VORNIK_FIELD(scoreParticle), VORNIK_FIELD(velocityTolerance).Range(0, 1e6),
                 VORNIK_NEEDS_TAGGED_OFFERING("LevelManager", LevelReport), VORNIK_NEEDS_TAGGED("SFXManager", SFXManager), VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(Tnt, VORNIK_HANDLER(TNTopBurner));

namespace {
constexpr float kShakeSeconds = 1;
constexpr float kCameraShake = 0.4f;
constexpr float kEffectSeconds = 5;
constexpr float kFireworksBurn = 4.8f;
constexpr float kFireworksRaise = 0.25f;
constexpr float kTopBurnerSlowdown = 0.5f;  // the share of its velocity a box keeps

// Null both for a panel that is not assigned and for one without a body, so the bodies are tested
// apart from left and right later on.
Rigidbody2D* BodyOf(const Ref<Transform>& t) { return t ? t->gameObject().GetComponent<Rigidbody2D>() : nullptr; }
}  // namespace

void Tnt::Awake() {
  // Both lookups are used without a null check and rest on the needs declared in VORNIK_COMPONENT
  // above.
  level = FindWithTag("LevelManager")->GetComponent<LevelReport>();
  sfxManager = FindWithTag("SFXManager")->GetComponent<SFXManager>();
  camController = level->LevelCamera();
  rb2d = gameObject().GetComponent<Rigidbody2D>();
  leftRigid = BodyOf(left);
  rightRigid = BodyOf(right);
  tntAnimator = gameObject().GetComponent<Animator>();
}

void Tnt::Start() {
  // A random kind replaces the one set in content. This has to come before the next line, which
  // picks the destruction effect by kind.
  if (randomizeType) explosiveType = random().Range(0, 2) == 1 ? ExplosiveType::Fireworks : ExplosiveType::TNT;
  destoryParticle = explosiveType == ExplosiveType::Fireworks ? destroyParticleFireworks : destroyParticleTNT;
  upForce = random().Range(upForceMin, upForceMax);
  StartSequence(RemoveImmunity());
  // Burning fireworks count as the shot's effect even when nothing else was hit.
  StartSequence(HoldTurnWhileActive(*level, [this] { return IsMoving(); }, [this] { return fireWorking; }));
}

Sequence Tnt::RemoveImmunity() {
  co_await threeSec;
  explosive = true;
  engine().trace.Emit("armed", {{"box", gameObject().name}});
}

bool Tnt::IsMoving() const { return vornik::IsMoving(rb2d, velocityTolerance); }

// This class never sets fireWorking back to false, so without the test of destroyed_ a burnt-out
// box would still count as busy.
bool Tnt::IsBusy() const { return !destroyed_ && (shaking_ || fireWorking || IsMoving()); }

bool Tnt::SoundsOn() const { return GameManager::Instance()->GameDataManager->SoundsOn(); }

void Tnt::OnCollisionEnter2D(const Collision2D& collision) {
  if (destroyed_) return;
  const float speed = collision.relativeVelocity.Magnitude();
  if (speed > explosiveSensitivity && explosive) {
    // Cleared before the shake starts, so that further hard contacts during that second cannot
    // start a second one. RemoveImmunity runs once, so the box is not armed again.
    explosive = false;
    StartSequence(ShakeBox());
    return;
  }
  // Explode alone sets liftoff, so a box that merely rests on or drops to the ground stays whole,
  // and a fireworks box is not ended by landing.
  if (liftoff && collision.gameObject &&
      (collision.gameObject->CompareTag("Ground") || collision.gameObject->CompareTag("dock")))
    DestroyObj();
}

Sequence Tnt::ShakeBox() {
  shaking_ = true;
  if (tntAnimator) tntAnimator->SetTrigger("shake");
  co_await WaitForSeconds(kShakeSeconds);
  if (tntAnimator) tntAnimator->SetEnabled(false);
  shaking_ = false;
  if (explosiveType == ExplosiveType::Fireworks) Fireworks();
  else Explode();
}

void Tnt::Explode() {
  engine().trace.Emit("explode", {{"box", gameObject().name}});
  if (SoundsOn()) sfxManager->PlayTNTExplode();
  for (Rigidbody2D* panel : {leftRigid, rightRigid}) {
    if (!panel) continue;
    // The panel must be dynamic before the pushes below, since an impulse does not move a static
    // or kinematic body.
    panel->SetBodyType(RigidbodyType2D::Dynamic);
    // A panel hinged to the box (so that box and panels are shoved, tipped and knocked
    // off a ledge as one) comes loose.
    if (auto* hinge = panel->gameObject().GetComponent<HingeJoint2D>()) hinge->SetEnabled(false);
  }
  const Vec3 at = transform().position();
  if (explosion) Destroy(Instantiate(explosion, at, transform().rotation()), kEffectSeconds);
  if (camController) camController->ShakeCamera(kCameraShake);
  if (rb2d) rb2d->AddForce({0, upForce}, ForceMode2D::Impulse);
  // Each panel flies out on its own side, also from a box that has been tipped over.
  const bool flipped = leftRigid && rightRigid && leftRigid->position().x > rightRigid->position().x;
  // With the left panel at x = 2 and the right one at x = 1, flipped is true: the left gets
  // +sideForce and the right -sideForce, so they still part. If either body is missing, flipped
  // stays false.
  if (leftRigid) leftRigid->AddForce({flipped ? sideForce : -sideForce, 0}, ForceMode2D::Impulse);
  if (rightRigid) rightRigid->AddForce({flipped ? -sideForce : sideForce, 0}, ForceMode2D::Impulse);
  if (left) Destroy(&left->gameObject(), destroySideIn);
  if (right) Destroy(&right->gameObject(), destroySideIn);
  liftoff = true;
}

void Tnt::Fireworks() {
  engine().trace.Emit("fireworks", {{"box", gameObject().name}});
  fireWorking = true;
  // Started before the early return below, so a box without a fireworks template still burns out
  // and is destroyed.
  StartSequence(DestroyWithDelay(kFireworksBurn));
  if (!fireworks) return;
  Vec3 at = transform().position();
  at.y += kFireworksRaise;
  GameObject* effect = Instantiate(fireworks, at);  // keeps the template's own rotation
  effect->transform().SetParent(&transform(), true);
  Destroy(effect, kEffectSeconds);
}

Sequence Tnt::DestroyWithDelay(float waitTime) {
  co_await WaitForSeconds(waitTime);
  DestroyObj();
}

void Tnt::DestroyObj() {
  if (destroyed_) return;  // a landing and a bound in the same step destroy it once
  destroyed_ = true;
  if (SoundsOn()) sfxManager->PlayDestroySFX(StructureType::Wood);
  const Vec3 at = transform().position();
  // The lines below still use this object's name and fields, so Destroy must not free it before
  // the method returns.
  Destroy(&gameObject());
  if (destoryParticle) Destroy(Instantiate(destoryParticle, at, 0), 1);
  if (scoreParticle) Destroy(Instantiate(scoreParticle, ScorePopUpPosition(engine().world, at), 0), 1);
  ScoreDestruction(*level, engine().trace, gameObject().name, "kind", EnumName(explosiveType), scoreVal);
}

void Tnt::OnTriggerEnter2D(Collider2D& other) {
  if (destroyed_) return;
  if (EnterEdge(other, rb2d, hitTopOnce, kTopBurnerSlowdown)) DestroyObj();
}

void Tnt::TNTopBurner() {
  if (burnerObject) burnerObject->SetActive(true);
}

}  // namespace vornik
