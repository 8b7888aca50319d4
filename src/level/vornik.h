#pragma once
// The creature at the launcher's end: its head sweeps the aim between minZ and maxZ,
// it charges by itself (one shot marker) and spits a projectile on the player's touch,
// after which the camera follows the projectile.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Animator;
class CamController;
class LevelManager;

class Vornik : public Component {
 public:
  Vec2 direction;
  float angle = 0;
  Ref<Transform> pivot;
  Ref<Transform> spawn;
  TemplateRef spitTemplate;
  Ref<CamController> followCam;
  Ref<LevelManager> levelManager;
  bool cantSpit = false;
  float firingSpeed = 0;
  float rotationSpeed = 0;
  float maxZ = 0;
  float minZ = 0;
  bool upwards = true;
  Ref<Animator> animator;

  /// Set by voice control while it listens: the head then rises while the voice is
  /// up (`voiceRaising`) and sinks back toward minZ in silence, instead of sweeping.
  bool voiceSteered = false;
  bool voiceRaising = false;

  /// Kick of the automatic charge, degrees about the own depth axis.
  static constexpr float kChargeKick = -6.5f;

  /// Registers with the engine's idle test: the game is not idle while the creature
  /// will charge by itself at its next update (the player's turn has just begun).
  void Start() override;
  void Update() override;
  /// The aim the head gives now, from the mouth's and the pivot's positions: what
  /// `direction` becomes at the next update, and what a shot fired then flies along.
  Vec2 AimDirection() const;
  Sequence CO_Fire();
  /// A sharp sound fires as a released touch would, once the creature is charged
  /// (the charge has used its marker) and while the component is on. Returns whether
  /// it fired.
  bool VoiceFire();

 private:
  float AimAngle() const;
  void Fire();
  void Reset();
  void Sweep();
  void VoiceSweep();

  WaitForSeconds oneSec{1};
  WaitForSeconds halfSec{0.5f};
};

}  // namespace vornik
