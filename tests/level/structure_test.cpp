// Breakable pieces and their sounds: damage from impacts, the sprite thresholds,
// start-up immunity, the first contact of a shot, side bounds and the "Top Burner".
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "support/level_fixture.h"
#include "world/sfx_manager.h"
#include "world/structure.h"

namespace vornik {
namespace {

using testing::LevelPlan;

// Each test starts in an entered level with three pieces: a plank (health 100, score 300, mass 2),
// an enemy (50, 800, 1) and a glass pane (10, 100, 1). The tests call the pieces' collision and
// trigger handlers directly instead of simulating impacts, so speeds and masses are exact and
// damage can be checked to the point.
class StructureTest : public ::testing::Test, protected testing::LevelFixture {
 protected:
  void SetUp() override {
    // Written before Build, so that the FindSprite calls below find the looks in the level's
    // content.
    content.Write("sprites/test.json", R"({"sprites": {
      "plank": {"size": [1, 1], "layers": [{"shape": "Rect"}]},
      "plank_cracked": {"base": "plank", "cracks": {"count": 2}},
      "plank_broken": {"base": "plank", "cracks": {"count": 5}}}})");
    // Empty templates are enough for the breaking effects: the tests look only at whether they
    // appear, where, and for how long.
    for (const char* effect : {"TestDebris", "TestPopup"}) content.AddTemplate(effect, R"({"components": []})");
    LevelPlan plan;
    plan.pieces = {{"Plank", "Wood", 4, 0.5f, 100, 300, 2, true}, {"Enemy", "Enemies", 8, 2, 50, 800, 1, true},
                   {"Pane", "Glass", 6, 0.5f, 10, 100, 1, true}};
    Build(plan);
    level = &Enter();
    plank = Piece("Plank");
    plank->changeSpritebyHealth = true;
    // The order matters: the first look is shown from 0.7 of full health down, the second from
    // 0.35 down.
    plank->sprites = {FindSprite("plank_cracked"), FindSprite("plank_broken")};
    engine->RunFrame(1.0 / 60);  // Start: full health, immune for 2 s
  }
  // Dereferences the result of Find at once, so it may only be asked for a piece that still
  // exists.
  Structure* Piece(const char* name) { return engine->world.Find(name)->GetComponent<Structure>(); }
  /// A contact with a body of `mass` closing at `speed` (null body: a shape of its own).
  void Hit(Structure* s, float speed, Rigidbody2D* other) {
    Collision2D c;
    c.rigidbody = other;
    // Without a body the contact still needs an object to name, so the ground stands in for it.
    c.gameObject = other ? &other->gameObject() : engine->world.Find("Ground");
    c.relativeVelocity = {speed, 0};
    // No physics step is involved: health, state and score can be checked as soon as this returns.
    s->OnCollisionEnter2D(c);
  }
  // Clip names in the order they were requested, since the start of the test or the last
  // events.clear().
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (auto& e : EventsNamed("sound")) out.push_back(e["clip"]);
    return out;
  }
  LevelManager* level = nullptr;
  Structure* plank = nullptr;
};

TEST_F(StructureTest, ImmuneForTwoSecondsThenDamageIsSpeedTimesTheOtherMass) {
  Rigidbody2D* heavy = Piece("Enemy")->rb2d;  // mass 1
  Hit(plank, 40, heavy);
  EXPECT_FLOAT_EQ(plank->hp, 100) << "immune";
  RunUntil([&] { return !plank->immune; }, 200);
  // 2 s at 60 frames a second are 120 frames, and immunity is seen to end one frame later.
  EXPECT_EQ(engine->time.frameCount(), 121);
  Hit(plank, 10, heavy);
  EXPECT_FLOAT_EQ(plank->hp, 90);
  // 10 × 2 = 20, which takes 90 down to 70. With the other body's mass of 1 it would be 80.
  Hit(plank, 10, nullptr);  // no body of its own: the piece's own mass (2)
  EXPECT_FLOAT_EQ(plank->hp, 70);
}

TEST_F(StructureTest, SpriteFollowsHealthAtTheThresholds) {
  RunUntil([&] { return !plank->immune; }, 200);
  auto* sr = plank->gameObject().GetComponent<SpriteRenderer>();
  Rigidbody2D* unit = Piece("Enemy")->rb2d;
  Hit(plank, 29, unit);  // 71: still whole
  EXPECT_FALSE(sr->sprite == FindSprite("plank_cracked"));
  Hit(plank, 1, unit);  // exactly 0.7 × maxHp
  EXPECT_TRUE(sr->sprite == FindSprite("plank_cracked"));
  Hit(plank, 35, unit);  // exactly 0.35 × maxHp
  EXPECT_TRUE(sr->sprite == FindSprite("plank_broken"));
  Hit(plank, 35, unit);  // 0: broken, scored
  // The name is passed with its JSON quotes around it.
  EXPECT_GE(FrameOf("destroyed", "piece", "\"Plank\""), 0);
  EXPECT_EQ(level->score, 300);
}

// A scene may list fewer looks than the two thresholds use: a missing look keeps the
// sprite the piece has, and the piece still breaks when its health runs out.
TEST_F(StructureTest, AMissingLookKeepsTheSpriteAndThePieceStillBreaks) {
  RunUntil([&] { return !plank->immune; }, 200);
  Rigidbody2D* unit = Piece("Enemy")->rb2d;  // mass 1
  struct Case {
    const char* piece;
    std::vector<SpriteRef> looks;
  } cases[] = {{"Plank", {FindSprite("plank_cracked")}}, {"Pane", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.piece) + " with " + std::to_string(c.looks.size()) + " look(s)");
    Structure* s = Piece(c.piece);
    s->changeSpritebyHealth = true;
    s->sprites = c.looks;
    auto* sr = s->gameObject().GetComponent<SpriteRenderer>();
    const SpriteRef whole = sr->sprite;
    // With one look the piece goes to it and stays there; with none it keeps the sprite it started
    // with, at both thresholds.
    const SpriteRef damaged = c.looks.empty() ? whole : c.looks[0];
    Hit(s, 0.3f * s->maxHp, unit);  // exactly 0.7 × maxHp
    EXPECT_TRUE(sr->sprite == damaged);
    Hit(s, 0.35f * s->maxHp, unit);  // exactly 0.35 × maxHp: no badly damaged look listed
    EXPECT_TRUE(sr->sprite == damaged);
    Hit(s, 0.35f * s->maxHp, unit);
    EXPECT_GE(FrameOf("destroyed", "piece", "\"" + std::string(c.piece) + "\""), 0);
  }
}

TEST_F(StructureTest, TheFirstContactOfAShotPlaysOneSoundAndStartsStuffHappening) {
  RunUntil([&] { return !plank->immune; }, 200);
  Rigidbody2D* unit = Piece("Enemy")->rb2d;
  level->SetGameState(GameState::Aired);
  // Speed 1 × mass 1 leaves the pane 9 of its 10 health, so the sound heard is the contact sound
  // and not the breaking one. Glass uses the same clip for both.
  Hit(Piece("Pane"), 1, unit);
  EXPECT_EQ(level->gameState(), GameState::StuffHappening);
  Hit(plank, 1, unit);  // later contacts play no contact sound
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"glass_destroy"}));
  Hit(Piece("Pane"), 20, unit);  // broken: glass plays its breaking clip again
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"glass_destroy", "glass_destroy"}));
}

TEST_F(StructureTest, MutedSoundsChangeNothingElse) {
  GameManager::Instance()->GameDataManager->muteSound = 1;
  RunUntil([&] { return !plank->immune; }, 200);
  level->SetGameState(GameState::Aired);
  // 20 damage against 10 health breaks the pane in one hit, so both the contact and the breaking
  // sound are due and both must stay silent, while the state change and the destruction still
  // happen.
  Hit(Piece("Pane"), 20, Piece("Enemy")->rb2d);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(level->gameState(), GameState::StuffHappening);
  EXPECT_GE(FrameOf("destroyed", "piece", "\"Pane\""), 0);
}

TEST_F(StructureTest, SideBoundsDestroyAndScoreEvenAtFullHealthAndEnemiesLeaveTheList) {
  Structure* enemy = Piece("Enemy");
  ASSERT_EQ(level->enemies.size(), 1u);
  // The enemy is still in its 2 s of immunity here, so leaving at the side must not depend on
  // damage. The list and the score change within this call, but the object itself goes only when
  // the next frame runs.
  enemy->OnTriggerEnter2D(*engine->world.Find("RightBound")->GetComponent<Collider2D>());
  EXPECT_TRUE(level->enemies.empty());
  EXPECT_EQ(level->score, 800);
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(engine->world.Find("Enemy"), nullptr);
}

// Every piece leaves its breaking effect where it was; only an enemy shows a score
// pop-up, at 1.25 times its height (not 1.25 above it). Both are gone 1 s later.
TEST_F(StructureTest, BreakingEffectWhereThePieceWasAndAnEnemyPopUpAtAQuarterMoreOfItsHeight) {
  const TemplateRef debris{engine->content.templates().Find("TestDebris")};
  const TemplateRef popup{engine->content.templates().Find("TestPopup")};
  Collider2D& bound = *engine->world.Find("RightBound")->GetComponent<Collider2D>();
  struct Case {
    const char* piece;
    StructureType type;
    float y;
    // The pane is turned into an enemy at y = -2 to tell the two readings apart below zero as
    // well: 1.25 times the height gives -2.5, whereas 1.25 above it would give -0.75.
    bool popsUp;
  } cases[] = {{"Enemy", StructureType::Enemies, 2, true},
               {"Pane", StructureType::Enemies, -2, true},
               {"Plank", StructureType::Wood, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.piece) + " at y = " + std::to_string(c.y));
    Structure* s = Piece(c.piece);
    s->structureType = c.type;
    s->particle = debris;
    // Given to the plank too, so that its missing pop-up comes from its type and not from a
    // missing template.
    s->scoreParticle = popup;
    s->transform().SetPosition({5, c.y, 0});
    s->OnTriggerEnter2D(bound);
    GameObject* effect = engine->world.Find("TestDebris");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->transform().position().x, 5);
    EXPECT_FLOAT_EQ(effect->transform().position().y, c.y);
    GameObject* shown = engine->world.Find("TestPopup");
    if (c.popsUp) {
      ASSERT_NE(shown, nullptr);
      EXPECT_FLOAT_EQ(shown->transform().position().x, 5);
      EXPECT_FLOAT_EQ(shown->transform().position().y, 1.25f * c.y);
      EXPECT_FLOAT_EQ(shown->transform().position().z, 0);
    } else {
      EXPECT_EQ(shown, nullptr);
    }
    // 60 frames make the 1 s of life and one more lets the removal show. The effects must be gone
    // before the next case, which looks them up by the same names.
    Frames(61);
    EXPECT_EQ(engine->world.Find("TestDebris"), nullptr);
    EXPECT_EQ(engine->world.Find("TestPopup"), nullptr);
  }
}

TEST_F(StructureTest, TopBurnerSlowsOnce) {
  Structure* pane = Piece("Pane");
  pane->rb2d->SetBodyType(RigidbodyType2D::Dynamic);
  pane->rb2d->SetVelocity({10, 20});
  GameObject* zone = engine->world.CreateObject("Burner");
  zone->tag = "Top Burner";
  auto* trigger = zone->AddComponent<BoxCollider2D>();
  pane->OnTriggerEnter2D(*trigger);
  // A tenth of the speed is kept on both axes: (10, 20) becomes (1, 2). A second slowdown would
  // leave 0.1 in x.
  EXPECT_NEAR(pane->rb2d->velocity().x, 1, 1e-4);
  EXPECT_NEAR(pane->rb2d->velocity().y, 2, 1e-4);
  pane->OnTriggerEnter2D(*trigger);
  EXPECT_NEAR(pane->rb2d->velocity().x, 1, 1e-4) << "only the first time";
}

TEST_F(StructureTest, SoundChoiceByMaterial) {
  SFXManager& sfx = *FindWithTag("SFXManager")->GetComponent<SFXManager>();
  sfx.tntExplode = sfx.woodContact;  // tell the explosion apart in this check
  events.clear();
  sfx.PlayContactSFX(StructureType::Enemies);
  sfx.PlayContactSFX(StructureType::Wood);
  sfx.PlayContactSFX(StructureType::Stone);
  sfx.PlayContactSFX(StructureType::Glass);
  sfx.PlayDestroySFX(StructureType::Wood);
  sfx.PlayDestroySFX(StructureType::Stone);
  sfx.PlayDestroySFX(StructureType::Glass);
  sfx.PlayTNTExplode();
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"enemy_1", "wood_contact", "stone_contact", "glass_destroy",
                                                "wood_destroy", "stone_destroy", "glass_destroy", "wood_contact"}));
  // No frame has run since the wood sounds, so the stored time equals the current one.
  EXPECT_FLOAT_EQ(sfx.woodLastPlayed, static_cast<float>(engine->time.time()));
  events.clear();
  int en1 = 0;
  for (int i = 0; i < 400; ++i) {
    sfx.PlayDestroySFX(StructureType::Enemies);
    // Checks the sound just requested, which is the last in the list.
    en1 += Sounds().back() == "enemy_1";
  }
  // A quarter of 400 draws is 100, with a standard deviation of about 8.7, so the limits lie more
  // than four deviations away and chance alone hardly ever fails the test.
  EXPECT_GT(en1, 60);  // about a quarter
  EXPECT_LT(en1, 140);
  for (auto& e : EventsNamed("sound")) {
    // Whatever source is picked, its index must be 0, 1 or 2.
    ASSERT_GE(e["source"].get<int>(), 0);
    ASSERT_LT(e["source"].get<int>(), 3);
  }
}

}  // namespace
}  // namespace vornik
