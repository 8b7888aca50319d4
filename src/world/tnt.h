#pragma once
// An explosive box. Three seconds after it starts it is armed; the first contact
// faster than explosiveSensitivity then makes it shake for a second and go off, once.
// A TNT box throws its two side panels apart, shakes the camera and launches itself
// upward, to be destroyed when it comes down on "Ground" or "dock" (panels that a
// HingeJoint2D holds to the box come loose then); a fireworks box
// burns for 4.8 s and is then destroyed. Boxes take no damage. Destroyed boxes score
// like breakable pieces, and a box that moves or burns holds the turn open.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Animator;
class CamController;
class LevelReport;
class Rigidbody2D;
class SFXManager;

/// The kind of an explosive box (stored as 32-bit integers, in this order).
VORNIK_ENUM(ExplosiveType, TNT, Fireworks)

class Tnt : public Component {
 public:
  using ExplosiveType = vornik::ExplosiveType;

  SFXManager* sfxManager = nullptr;
  ExplosiveType explosiveType = ExplosiveType::TNT;
  CamController* camController = nullptr;
  Animator* tntAnimator = nullptr;
  TemplateRef destroyParticleTNT;
  TemplateRef destroyParticleFireworks;
  Ref<Transform> left;
  Ref<Transform> right;
  bool randomizeType = true;
  float upForceMin = 0;
  float upForceMax = 0;
  float sideForce = 0;
  float destroySideIn = 0;
  float explosiveSensitivity = 0;
  TemplateRef explosion;
  TemplateRef fireworks;
  Ref<GameObject> burnerObject;
  int scoreVal = 0;
  TemplateRef scoreParticle;
  LevelReport* level = nullptr;  // the level the box stands in
  Rigidbody2D* rb2d = nullptr;
  Rigidbody2D* leftRigid = nullptr;
  Rigidbody2D* rightRigid = nullptr;
  TemplateRef destoryParticle;
  float upForce = 0;
  bool explosive = false;
  bool liftoff = false;
  bool hitTopOnce = false;
  bool fireWorking = false;
  float velocityTolerance = 0.1f;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;

  /// Shows burnerObject. No game code calls it; content may, by name (an animation
  /// event of the box, for instance).
  void TNTopBurner();

  /// Moving faster than velocityTolerance on either axis.
  bool IsMoving() const;
  /// Something is still to happen without new input: the box moves, shakes before
  /// going off, or burns.
  bool IsBusy() const;

 private:
  Sequence RemoveImmunity();
  Sequence ShakeBox();
  Sequence DestroyWithDelay(float waitTime);
  void Explode();
  void Fireworks();
  void DestroyObj();
  bool SoundsOn() const;

  WaitForSeconds threeSec{3};
  bool shaking_ = false;
  bool destroyed_ = false;
};

}  // namespace vornik
