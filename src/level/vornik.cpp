/*
 * Swings the head through its aiming sweep and fires on a touch or a voice. Update refreshes the
 * angle and direction first, then handles the touch, then charges by itself if the turn is still
 * waiting. The level manager's state drives it all: Awaiting becomes Charged, then Aired, after
 * which a sequence makes the projectile, pushes it, hands it to the camera and resets the head.
 */
#include "level/vornik.h"

#include <cmath>

#include "camera/cam_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"
#include "math/trigonometry.h"
#include "world/sfx_manager.h"

namespace vornik {

VORNIK_COMPONENT(Vornik, VORNIK_FIELD(pivot).Required(), VORNIK_FIELD(spawn).Required(), VORNIK_FIELD(spitTemplate).Required(),
                 VORNIK_FIELD(followCam).Required(), VORNIK_FIELD(levelManager).Required(), VORNIK_FIELD(cantSpit),
                 VORNIK_FIELD(firingSpeed).Range(0, 1e4), VORNIK_FIELD(rotationSpeed).Range(-1e4, 1e4), VORNIK_FIELD(maxZ).Range(-360, 360), VORNIK_FIELD(minZ).Range(-360, 360),
                 VORNIK_FIELD(upwards), VORNIK_FIELD(animator));

using ombrix::Trigonometry;

namespace {
bool IsPlayerTurn(GameState s) { return s == GameState::Awaiting || s == GameState::Charged; }
}  // namespace

void Vornik::Sweep() {
  if (voiceSteered) {
    VoiceSweep();
    return;
  }
  // Both tests use the angle of the start of the frame.
  if (angle >= maxZ && upwards) upwards = false;
  else if (angle <= minZ) upwards = true;
  transform().Rotate((upwards ? 1.0f : -1.0f) * rotationSpeed * time().deltaTime());
}

void Vornik::VoiceSweep() {
  // Toward maxZ while the voice is up, back toward minZ in silence (also from below it,
  // after the charge's kick), never past the limit by more than one frame's turn.
  const float turn = rotationSpeed * time().deltaTime();
  const float target = voiceRaising ? maxZ : minZ;
  upwards = angle < target;
  // Within half a step of the target the head holds, or it would swing to and fro around it. With
  // a turn of 1 degree, 0.4 away stays put; 0.6 away steps to 0.4 past and then stays.
  if (std::fabs(target - angle) <= turn * 0.5f) return;
  transform().Rotate(upwards ? turn : -turn);
}

bool Vornik::VoiceFire() {
  if (!enabled() || levelManager->gameState() != GameState::Charged) return false;
  levelManager->SetGameState(GameState::Aired);
  Fire();
  if (animator) animator->SetTrigger("shoot2");
  return true;
}

void Vornik::Start() {
  // Not idle just while an active creature is in Awaiting, because its next Update leaves that
  // state without any input.
  engine().AddIdleProbe(*this, [this] { return !(isActiveAndEnabled() && levelManager->gameState() == GameState::Awaiting); });
}

float Vornik::AimAngle() const { return Trigonometry::GetAngle(spawn->position().xy(), pivot->position().xy()); }

Vec2 Vornik::AimDirection() const { return Trigonometry::toDirection(AimAngle()).Normalized(); }

void Vornik::Update() {
  angle = AimAngle();
  direction = Trigonometry::toDirection(angle).Normalized();
  LevelManager& level = *levelManager;
  const Input& in = input();
  if (IsPlayerTurn(level.gameState())) {
    if (in.GetPointerDown()) {
      // Leaving Awaiting here skips the automatic charge below, so a touch that comes first costs
      // one marker. Otherwise a shot costs two: from 4 markers the charge leaves 3 and the touch
      // 2, and ShotsLeft goes from 2 to 1 once the shot is Aired.
      level.SetGameState(GameState::Charged);
      if (animator) animator->SetTrigger("charge2");
      level.DecreaseShotsRemaining();
    } else if (in.GetPointer()) {
      Sweep();
    } else if (in.GetPointerUp()) {
      level.SetGameState(GameState::Aired);
      Fire();
      if (animator) animator->SetTrigger("shoot2");
    }
  }
  if (!IsPlayerTurn(level.gameState())) return;
  // Without cantSpit a held touch fires at once. With it, the press only charges, holding keeps
  // the sweep going and the release above fires.
  if (in.GetPointer() && level.gameState() == GameState::Charged && !cantSpit) {
    level.SetGameState(GameState::Aired);
    Fire();
    if (animator) animator->SetTrigger("shoot2");
    return;
  }
  if (level.gameState() == GameState::Awaiting) {
    transform().Rotate(kChargeKick);
    level.DecreaseShotsRemaining();
    if (animator) animator->SetTrigger("charge2");
    level.SetGameState(GameState::Charged);
  }
  Sweep();
}

void Vornik::Fire() {
  engine().trace.Emit("fire");
  // Told before the sequence starts, so that the settle countdown also waits through the delay in
  // which no projectile exists yet.
  levelManager->ShotFired();
  StartSequence(CO_Fire());
}

Sequence Vornik::CO_Fire() {
  co_await halfSec;
  co_await WaitForFixedUpdate{};
  GameObject* spit = Instantiate(spitTemplate, spawn->position());
  levelManager->existingSpit = spit;
  Vec3 at = spit->transform().position();
  engine().trace.Emit("spawn", {{"x", at.x}, {"y", at.y}});
  // Update goes on refreshing direction after the shot is fired, but the sweep stops in Aired, so
  // the aim holds through the delay.
  if (auto* body = spit->GetComponent<Rigidbody2D>()) body->AddForce(direction * firingSpeed, ForceMode2D::Force);
  if (SFXManager* sounds = levelManager->SoundsOn()) sounds->PlaySpit();
  followCam->Follow(&spit->transform());
  co_await oneSec;
  Reset();
}

void Vornik::Reset() {
  transform().SetRotation(0);
  upwards = true;
}

}  // namespace vornik
