#include "world/structure.h"

#include <cmath>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "world/level_report.h"
#include "world/piece_play.h"
#include "world/score_pop_up.h"
#include "world/sfx_manager.h"

namespace vornik {

VORNIK_COMPONENT(Structure, VORNIK_FIELD(particle), VORNIK_FIELD(structureType), VORNIK_FIELD(isStatic),
                 VORNIK_FIELD(maxHp).Range(0, 1e9), VORNIK_FIELD(scoreVal).Range(0, 1e6), VORNIK_FIELD(scoreParticle),
                 VORNIK_FIELD(changeSpritebyHealth), VORNIK_FIELD(sprites), VORNIK_FIELD(velocityTolerance).Range(0, 1e6),
                 VORNIK_NEEDS_TAGGED_OFFERING("LevelManager", LevelReport), VORNIK_NEEDS_TAGGED("SFXManager", SFXManager), VORNIK_NEEDS(GameManager));

void Structure::Awake() {
  level = FindWithTag("LevelManager")->GetComponent<LevelReport>();
  sfxManager = FindWithTag("SFXManager")->GetComponent<SFXManager>();
  // The look may sit on a child of its own, which an animator can squash without
  // touching the body.
  spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
  animator_ = gameObject().GetComponent<Animator>();
  rb2d = gameObject().GetComponent<Rigidbody2D>();
  if (isStatic && rb2d) rb2d->SetBodyType(RigidbodyType2D::Static);
}

void Structure::Start() {
  StartSequence(RemoveImmunity());
  StartSequence(HoldTurnWhileActive(*level, [this] { return IsMoving(); }));
  hp = maxHp;
}

Sequence Structure::RemoveImmunity() {
  co_await twoSec;
  immune = false;
}

bool Structure::IsMoving() const { return vornik::IsMoving(rb2d, velocityTolerance); }

bool Structure::SoundsOn() const { return GameManager::Instance()->GameDataManager->SoundsOn(); }

void Structure::OnCollisionEnter2D(const Collision2D& collision) {
  if (destroyed_) return;
  const float speed = collision.relativeVelocity.Magnitude();
  // A shape without a body of its own hits with the piece's own mass.
  const float mass = collision.rigidbody ? collision.rigidbody->mass() : (rb2d ? rb2d->mass() : 0);
  if (!immune) {
    if (level->ShotInAir()) {
      if (SoundsOn()) sfxManager->PlayContactSFX(structureType);
      level->FirstHit();
    }
    const float damage = speed * mass;
    hp -= damage;
    if (animator_ && damage >= kWinceShare * maxHp && hp > 0) animator_->SetTrigger("wince");
    if (engine().trace.enabled())  // contacts are many: build the event only for a reader
      engine().trace.Emit("contact", {{"piece", gameObject().name}, {"material", EnumName(structureType)}, {"damage", damage}});
  }
  if (changeSpritebyHealth) DecideSprite();
  if (hp <= 0) DestroyObj();
}

void Structure::DecideSprite() {
  if (!spriteRenderer) return;
  // A scene may list fewer than two looks: a missing one leaves the sprite as it is,
  // and the piece still breaks when its health runs out.
  auto show = [this](size_t look) {
    if (look < sprites.size()) spriteRenderer->sprite = sprites[look];
  };
  // The lower threshold comes first because it implies the other. With maxHp 100, hp 60 shows
  // sprites[0], hp 30 shows sprites[1], and hp 80 changes nothing.
  if (hp <= 0.35f * maxHp) show(1);
  else if (hp <= 0.7f * maxHp) show(0);
}

void Structure::DestroyObj() {
  if (destroyed_) return;  // a contact and a bound in the same step break it once
  destroyed_ = true;
  const Vec3 at = transform().position();
  if (structureType == StructureType::Enemies)
    level->EnemyGone(*this);
  if (SoundsOn()) sfxManager->PlayDestroySFX(structureType);
  Destroy(&gameObject());
  if (particle) Destroy(Instantiate(particle, at, 0), 1);
  if (structureType == StructureType::Enemies && scoreParticle)
    Destroy(Instantiate(scoreParticle, ScorePopUpPosition(engine().world, at), 0), 1);
  ScoreDestruction(*level, engine().trace, gameObject().name, "material", EnumName(structureType), scoreVal);
}

void Structure::OnTriggerEnter2D(Collider2D& other) {
  if (destroyed_) return;
  if (EnterEdge(other, rb2d, hitTopOnce, kTopBurnerSlowdown)) DestroyObj();
}

}  // namespace vornik
