// Explosive boxes: arming and the sensitivity, the shake, the TNT explosion and the
// landing rule, burning fireworks holding the turn, the random kind, the trigger zones.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/shape_colliders.h"
#include "world/box_fixture.h"

namespace vornik {
namespace {

using testing::Box;
using testing::LevelPlan;

// Plays explosive boxes through a headless level at a fixed 60 frames per second and times what
// they do by the frame numbers of trace events. Make writes the scene and must come first; Start
// then enters it anew, runs one frame and hands back that launch's box. From there a test usually
// waits for the box to arm, feeds it a contact through Hit, and runs frames until the shake has
// led to a launch or to burning. Calling the contact handlers directly lets a test choose the
// exact speed and tag, while a few tests use real bodies instead.
constexpr int kFps = 60;

class TntTest : public ::testing::Test, protected testing::BoxLevelFixture {
 protected:
  /// The test level with one box of `kind` at x = 4 and an enemy far away, so that the
  /// level neither ends nor is won while the box plays out.
  void Make(Box box, bool topBurner = false) {
    LevelPlan plan;
    plan.pieces = {{"Enemy", "Enemies", -2, 0.5f, 1e9f, 500, 1, true}};
    plan.topBurner = topBurner;
    Build(plan, {box});
  }
  /// Enters the level afresh (a new launch) and runs its first frame.
  Tnt* Start() {
    // Clearing the events first makes FrameOf and EventsNamed answer for this launch alone.
    // Pointers from an earlier Start, and objects a test added to the world, must not be carried
    // over.
    events.clear();
    level = &Enter();
    engine->RunFrame(1.0 / kFps);
    return BoxNamed("Box");
  }
  // Counts the triggers sent since the box was created, so a value that stays at 1 shows that a
  // later hit started no second shake.
  int ShakeTriggers(Tnt* box) const {
    int n = 0;
    for (auto& t : box->gameObject().GetComponent<Animator>()->sentTriggers()) n += t == "shake";
    return n;
  }
  long long Frame() const { return engine->time.frameCount(); }
  // A bare object with nothing but a name and a tag, enough for rules that look at what was
  // touched.
  GameObject* Other(const char* name, const char* tag) {
    GameObject* o = engine->world.CreateObject(name);
    o->tag = tag;
    return o;
  }
  LevelManager* level = nullptr;
};

TEST_F(TntTest, OnlyAnArmedBoxHitFasterThanItsSensitivityGoesOff) {
  Make(Box{});  // sensitivity 5
  struct Case {
    const char* what;
    bool armed;
    float speed;
    bool goesOff;
  } cases[] = {{"a hard hit in the first three seconds", false, 50, false},
               {"exactly the sensitivity", true, 5, false},
               {"just above it", true, 5.01f, true},
               {"the hard hit once armed", true, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tnt* box = Start();
    GameObject* enemy = engine->world.Find("Enemy");
    if (c.armed) {
      ASSERT_TRUE(Arm(box));
      // Start has already run frame 1, so three seconds at 60 frames each end on frame 181.
      EXPECT_EQ(Frame(), 1 + 3 * kFps) << "armed 3 s after its start";
      EXPECT_EQ(FrameOf("armed", "box", "\"Box\""), Frame());
    } else {
      // 120 frames after the first leave the box a full second short of arming.
      Frames(2 * kFps);
    }
    Hit(box, c.speed, enemy);
    const long long hitFrame = Frame();
    if (!c.armed) {
      ASSERT_TRUE(Arm(box)) << "an early hit is not kept for later";
    }
    // One frame more than the 60 of the shake, so an explosion due on hitFrame + 60 has certainly
    // been traced, and its absence in the other cases means something.
    Frames(kFps + 1);
    EXPECT_EQ(ShakeTriggers(box), c.goesOff ? 1 : 0);
    const long long exploded = FrameOf("explode", "box", "\"Box\"");
    if (c.goesOff) {
      EXPECT_EQ(exploded, hitFrame + kFps) << "after a shake of 1 s";
    } else {
      EXPECT_EQ(exploded, -1);
      EXPECT_TRUE(box->explosive) << "still armed";
    }
  }
}

TEST_F(TntTest, AnExplosionLaunchesTheBoxThrowsThePanelsAndTheLandingDestroysIt) {
  Make(Box{});
  Tnt* box = Start();
  ASSERT_TRUE(Arm(box));
  // A real hit: a ball dropped onto the box from 5 units up closes at about 10.
  GameObject* ball = engine->world.CreateObject("Ball");
  ball->transform().SetPosition({4, 6, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  ASSERT_TRUE(RunUntil([&] { return ShakeTriggers(box) == 1; }, 2 * kFps));
  // Sent while the shake is running; the single explode event and the unchanged trigger count
  // below show that it was ignored.
  Hit(box, 50, ball);  // shaking: nothing more
  ASSERT_TRUE(RunUntil([&] { return box->liftoff; }, kFps + 1));
  EXPECT_EQ(EventsNamed("explode").size(), 1u);
  EXPECT_FALSE(box->gameObject().GetComponent<Animator>()->enabled()) << "frozen after the shake";
  // The tolerance leaves room for gravity acting before the velocity is read.
  EXPECT_NEAR(box->rb2d->velocity().y, 8, 0.5) << "upForce 8 on a body of mass 1";
  // The scene makes these panels kinematic, and a kinematic body does not respond to forces, so
  // they have to turn dynamic to be thrown.
  EXPECT_EQ(box->leftRigid->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(box->rightRigid->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_LT(box->leftRigid->velocity().x, -5) << "sideForce 2 on a panel of mass 0.2";
  EXPECT_GT(box->rightRigid->velocity().x, 5);
  EXPECT_GE(FrameOf("camera", "action", "\"shake\""), 0);
  EXPECT_EQ(Sounds().back(), "tnt_explode");

  // In the air a hard hit of anything but the ground does nothing.
  Hit(box, 50, engine->world.Find("Enemy"));
  EXPECT_EQ(ShakeTriggers(box), 1);
  const int scoreBefore = level->score;
  ASSERT_TRUE(RunUntil([&] { return FrameOf("destroyed", "piece", "\"Box\"") >= 0; }, 4 * kFps))
      << "comes down on the ground";
  EXPECT_EQ(level->score, scoreBefore + 700);
  EXPECT_EQ(Sounds().back(), "wood_destroy");
  // The destroyed event is traced before the object leaves the world; one more frame is needed
  // before Find comes back empty.
  Frames(1);
  EXPECT_EQ(engine->world.Find("Box"), nullptr) << "gone with its panels";
  EXPECT_EQ(engine->world.Find("Box/Left"), nullptr);
}

// A box with hinged panels moves as one piece: shoved at a panel it slides off its
// ledge whole, and its landing on the ground goes off like any hard hit once armed;
// the explosion lets the panels go.
TEST_F(TntTest, AShovedBoxFallsOffItsLedgeWholeAndGoesOffWhereItLands) {
  // The ledge spans x 1.5 to 4.5 with its top at y 3, so a unit box centred at (4, 3.5) sits
  // exactly on it, flush with the right end. It has to be added after Start, which enters a new
  // level.
  Box box;
  box.y = 3.5f;
  box.hingedPanels = true;
  Make(box);
  Tnt* tnt = Start();  // one frame: the box has hardly begun to fall
  GameObject* ledge = engine->world.CreateObject("Ledge");
  ledge->transform().SetPosition({3, 2.5f, 0});
  ledge->AddComponent<BoxCollider2D>()->SetSize({3, 1});
  Frames(30);
  EXPECT_NEAR(tnt->transform().position().y, 3.5f, 0.05f) << "rests on the ledge";
  ASSERT_TRUE(Arm(tnt));
  const auto panelGap = [&] { return (tnt->right->position() - tnt->left->position()).Magnitude(); };
  // The panels sit 0.62 to either side of the box's centre, hence 1.24 between them while the
  // hinges hold.
  EXPECT_NEAR(panelGap(), 1.24f, 0.02f);

  // A heavy block slides in from the left and meets the left panel.
  GameObject* ram = engine->world.CreateObject("Ram");
  // The block's underside is at 3.1, just clear of the ledge, and without gravity it stays at that
  // height until it meets the panel.
  ram->transform().SetPosition({2.2f, 3.4f, 0});
  auto* body = ram->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetMass(3);
  ram->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
  body->SetVelocity({4, 0});
  // Past x 5 the box's left side is beyond the ledge's end at 4.5, so nothing holds it up any
  // more.
  ASSERT_TRUE(RunUntil([&] { return tnt->transform().position().x > 5; }, 2 * kFps)) << "shoved off the ledge";
  EXPECT_EQ(ShakeTriggers(tnt), 0) << "a shove on a panel does not set the box off";
  EXPECT_NEAR(panelGap(), 1.24f, 0.05f) << "the panels come along";

  ASSERT_TRUE(RunUntil([&] { return ShakeTriggers(tnt) == 1; }, 2 * kFps)) << "the landing sets it off";
  EXPECT_LT(tnt->transform().position().y, 1.2f) << "down on the ground";
  ASSERT_TRUE(RunUntil([&] { return tnt->liftoff; }, kFps + 1));
  for (Transform* panel : {tnt->left.Get(), tnt->right.Get()})
    EXPECT_FALSE(panel->gameObject().GetComponent<HingeJoint2D>()->IsJoined()) << "the hinges let go";
  Frames(10);
  EXPECT_GT(panelGap(), 2) << "the panels fly apart, each on its own side";
}

// Arms the box in each case and uses a closing speed of 1 against a sensitivity of 5, so the
// contact cannot set it off and only the landing rule can destroy it. No frame runs between that
// contact and the check, so a real landing cannot interfere.
TEST_F(TntTest, OnlyALaunchedBoxIsDestroyedByGroundOrDock) {
  Make(Box{});
  struct Case {
    const char* what;
    bool launched;
    const char* tag;
    bool destroyed;
  } cases[] = {{"never set off, on the ground", false, "Ground", false},
               {"never set off, on a dock", false, "dock", false},
               {"launched, on another piece", true, "Untagged", false},
               {"launched, on the projectile", true, "spit", false},
               {"launched, on the ground", true, "Ground", true},
               {"launched, on a dock", true, "dock", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tnt* box = Start();
    ASSERT_TRUE(Arm(box));
    if (c.launched) {
      Hit(box, 50, engine->world.Find("Enemy"));
      ASSERT_TRUE(RunUntil([&] { return box->liftoff; }, kFps + 1));
    }
    Hit(box, 1, Other("Other", c.tag));  // gentle: below the sensitivity
    EXPECT_EQ(FrameOf("destroyed", "piece", "\"Box\"") >= 0, c.destroyed);
  }
}

TEST_F(TntTest, FireworksBurnForTheirTimeHoldingTheTurnOpenAndAreNeverLaunched) {
  Box fireworks;
  fireworks.kind = "Fireworks";
  Make(fireworks);
  Tnt* box = Start();
  ASSERT_TRUE(Arm(box));
  // Set by hand, since no shot is fired here; the test then watches the burning alone move the
  // state on.
  level->SetGameState(GameState::Aired);  // a shot in flight whose only effect is the box
  Hit(box, 50, engine->world.Find("Enemy"));
  ASSERT_TRUE(RunUntil([&] { return box->fireWorking; }, kFps + 1));
  const long long burning = FrameOf("fireworks", "box", "\"Box\"");
  EXPECT_EQ(EventsNamed("explode").size(), 0u);
  EXPECT_FALSE(box->liftoff);
  // The effect is found by elimination: it is the child that is neither of the two side panels.
  Transform* effect = nullptr;
  for (Transform* child : box->transform().children())
    if (child->gameObject().name != "Left" && child->gameObject().name != "Right") effect = child;
  ASSERT_NE(effect, nullptr) << "the effect rides on the box";
  EXPECT_NEAR(effect->position().y, box->transform().position().y + 0.25f, 1e-4);

  ASSERT_TRUE(RunUntil([&] { return level->gameState() == GameState::StuffHappening; }, kFps / 4 + 1))
      << "the burning moves the level out of Aired";
  // The settle countdown is 1 s; the burning keeps it from running out.
  ASSERT_TRUE(RunUntil([&] { return FrameOf("destroyed", "piece", "\"Box\"") >= 0; }, 6 * kFps));
  // 4.8 s at 60 frames per second is 288 frames, counted from the frame in which the fireworks
  // event was traced.
  EXPECT_EQ(FrameOf("destroyed", "piece", "\"Box\""), burning + 288) << "4.8 s after the shake";
  EXPECT_EQ(FrameOf("turn"), -1) << "the turn stayed open while it burned";
  EXPECT_EQ(level->score, 700);
  EXPECT_TRUE(RunUntil([&] { return FrameOf("turn") >= 0; }, 2 * kFps)) << "and ends once it is gone";
}

TEST_F(TntTest, AShakingOrBurningBoxKeepsTheWaitingLevelBusy) {
  Box fireworks;
  fireworks.kind = "Fireworks";
  Make(fireworks);
  Tnt* box = Start();
  // Waits for both conditions, because an unarmed box would ignore the hit and a level still
  // settling would not be idle to begin with.
  ASSERT_TRUE(RunUntil([&] { return level->gameState() == GameState::Charged && box->explosive; }, 6 * kFps));
  ASSERT_TRUE(engine->IsIdle());
  Hit(box, 50, engine->world.Find("Enemy"));
  // The shake takes 60 frames and the burning 288, so these 300 frames all fall within the 348 for
  // which the box is busy.
  for (int i = 0; i < 5 * kFps; ++i) {
    ASSERT_FALSE(engine->IsIdle()) << "frame " << i << " after the hit";
    Frames(1);
  }
  ASSERT_TRUE(RunUntil([&] { return FrameOf("destroyed", "piece", "\"Box\"") >= 0; }, kFps));
  Frames(1);
  EXPECT_TRUE(engine->IsIdle());
}

TEST_F(TntTest, RandomizedKindOverridesTheSceneAndRepeatsWithTheSeed) {
  Box box;
  box.kind = "Fireworks";
  box.randomize = true;
  box.upForceMin = 6;
  box.upForceMax = 10;
  Make(box);
  struct Draw {
    ExplosiveType kind;
    float upForce;
  };
  auto drawWithSeed = [&](unsigned seed) {
    events.clear();
    level = &Enter();
    // Seeded after entering the level but before its first frame, in which the box makes its
    // draws, so that the result depends on the seed and not on what entering used up.
    engine->random.Seed(seed);
    engine->RunFrame(1.0 / kFps);
    Tnt* b = BoxNamed("Box");
    EXPECT_EQ(b->destoryParticle.name(),
              b->explosiveType == ExplosiveType::Fireworks ? "TestFireworksDebris" : "TestBoxDebris");
    EXPECT_GE(b->upForce, 6);
    EXPECT_LE(b->upForce, 10);
    return Draw{b->explosiveType, b->upForce};
  };
  int tnt = 0;
  // The scene says Fireworks, so a single TNT among the 16 seeds proves the override, and fewer
  // than 16 proves that both kinds turn up.
  for (unsigned seed = 1; seed <= 16; ++seed) tnt += drawWithSeed(seed).kind == ExplosiveType::TNT;
  EXPECT_GT(tnt, 0) << "the scene's Fireworks is overridden";
  EXPECT_LT(tnt, 16);
  const Draw a = drawWithSeed(7), b = drawWithSeed(7);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.upForce, b.upForce);
}

TEST_F(TntTest, TopBurnerHalvesOnceAndSideBoundsDestroyAndScore) {
  Make(Box{}, /*topBurner=*/true);
  Tnt* box = Start();
  Collider2D& burner = *engine->world.Find("TopBurner")->GetComponent<Collider2D>();
  box->rb2d->SetVelocity({10, 20});
  // The trigger handler is called directly with no frame in between, so gravity cannot blur the
  // halving from (10, 20) to (5, 10).
  box->OnTriggerEnter2D(burner);
  EXPECT_NEAR(box->rb2d->velocity().x, 5, 1e-4);
  EXPECT_NEAR(box->rb2d->velocity().y, 10, 1e-4);
  box->OnTriggerEnter2D(burner);
  EXPECT_NEAR(box->rb2d->velocity().y, 10, 1e-4) << "only the first time";

  struct Case {
    const char* bound;
    GameState state;
    int score;
  } cases[] = {{"LeftBound", GameState::StuffHappening, 700},
               {"RightBound", GameState::Awaiting, 700},
               {"RightBound", GameState::EndScreen, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bound) + " in " + EnumName(c.state));
    box = Start();
    level->SetGameState(c.state);
    // Read before the trigger, as the box is destroyed by it; a box at height 0.5 would put its
    // pop-up at 0.625.
    const Vec3 at = box->transform().position();
    box->OnTriggerEnter2D(*engine->world.Find(c.bound)->GetComponent<Collider2D>());
    EXPECT_EQ(level->score, c.score);
    GameObject* popup = engine->world.Find("TestPopup");
    ASSERT_NE(popup, nullptr) << "a box always shows its pop-up";
    EXPECT_FLOAT_EQ(popup->transform().position().y, 1.25f * at.y) << "at 1.25 times its height";
    auto destroyed = EventsNamed("destroyed");
    ASSERT_EQ(destroyed.size(), 1u) << "also unarmed, and also on the end screen";
    EXPECT_EQ(destroyed[0]["kind"], "TNT");
    Frames(1);
    EXPECT_EQ(engine->world.Find("Box"), nullptr);
  }
}

}  // namespace
}  // namespace vornik
