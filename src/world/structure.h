#pragma once
// A breakable piece of a level (wood, stone, glass, or an enemy): impacts cost it
// health by closing speed times the other body's mass, its sprite follows its health,
// and it breaks with an effect, a sound and score when its health runs out or when it
// leaves the level sideways. While it moves it holds the turn open.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/template_library.h"
#include "world/structure_type.h"

namespace vornik {

class Animator;

class LevelReport;
class SFXManager;
class SpriteRenderer;
class Rigidbody2D;

class Structure : public Component {
 public:
  SFXManager* sfxManager = nullptr;
  LevelReport* level = nullptr;  // the level the piece stands in
  SpriteRenderer* spriteRenderer = nullptr;
  Rigidbody2D* rb2d = nullptr;
  bool immune = true;
  bool hitTopOnce = false;
  TemplateRef particle;
  StructureType structureType = StructureType::Wood;
  bool isStatic = false;
  float hp = 0;
  float maxHp = 100;
  int scoreVal = 0;
  TemplateRef scoreParticle;
  bool changeSpritebyHealth = false;
  std::vector<SpriteRef> sprites = std::vector<SpriteRef>(2);
  float velocityTolerance = 0.1f;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;

  /// Moving faster than velocityTolerance on either axis.
  bool IsMoving() const;

 private:
  Sequence RemoveImmunity();
  void DecideSprite();
  void DestroyObj();
  bool SoundsOn() const;

  /// A hit costing at least this share of maxHp makes the piece's look wince.
  static constexpr float kWinceShare = 0.02f;
  /// The share of its velocity a piece keeps through the "Top Burner".
  static constexpr float kTopBurnerSlowdown = 0.1f;

  Animator* animator_ = nullptr;  // the piece's own, if it has one ("wince")
  WaitForSeconds twoSec{2};
  bool destroyed_ = false;
};

}  // namespace vornik
