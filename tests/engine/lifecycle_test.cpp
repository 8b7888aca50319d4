// The object model: hook order within a frame, Start before the first Update,
// activation, deferred destruction and weak references.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "support/recorder.h"

namespace vornik {
namespace {

using testing::Journal;
using testing::Recorder;
using Strings = std::vector<std::string>;

// Shorter than the 0.02 s fixed step that the tests get unless they set another, so not every
// frame has a FixedUpdate.
constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh engine, but the journal is shared by all recorders and outlasts a test,
// so it is emptied before each one.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  // On an active object the component wakes inside AddComponent, before the label is set, and its
  // first entries begin with "r.". Under an inactive parent the hooks wait for activation, so they
  // carry the label.
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    GameObject* o = engine.world.CreateObject(label, parent);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  Engine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartPrecedesTheFirstUpdate) {
  Make("a");
  EXPECT_EQ(Journal(), (Strings{"r.Awake", "r.OnEnable"}));  // at once, label set after
  Journal().clear();
  // With the fixed step equal to the frame, each frame holds exactly one FixedUpdate and the
  // expected lists can be exact.
  engine.time.SetFixedDeltaTime(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(Journal(), (Strings{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Journal().clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Journal(), (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Make("a");
  engine.time.SetTimeScale(0);
  Journal().clear();
  for (int i = 0; i < 10; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.Update"), 10);
  engine.time.SetTimeScale(1);
  Journal().clear();
  // The ten paused frames must not have been saved up: they would add a sixth of a second, or
  // about eight steps more.
  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);  // one second: 50 steps of 0.02 s
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.FixedUpdate"), 50);
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationWithTheirChildren) {
  GameObject* parent = engine.world.CreateObject("p");
  parent->SetActive(false);
  Make("child", &parent->transform());
  EXPECT_TRUE(Journal().empty());
  // The child was created last, so it is the back of the list. Only its parent was switched off,
  // so this shows the state being inherited.
  EXPECT_FALSE(engine.world.objects().back()->activeInHierarchy());
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Journal().empty()) << "an inactive object gets no hooks";
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"child.Awake", "child.OnEnable"}));
  Journal().clear();
  parent->SetActive(false);
  EXPECT_EQ(Journal(), (Strings{"child.OnDisable"}));
  Journal().clear();
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"child.OnEnable"})) << "Awake only once";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  Recorder* r = Make("a");
  // Disabled before any frame has run, so Start is still owed and must come after OnEnable below.
  r->SetEnabled(false);
  Journal().clear();
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Journal().empty());
  r->SetEnabled(true);
  engine.RunFrame(kFrame);
  // Guards the two indexed reads; what follows Start in the journal is left open.
  ASSERT_GE(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "a.OnEnable");
  EXPECT_EQ(Journal()[1], "a.Start");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNone) {
  Recorder* r = Make("a");
  GameObject* child = engine.world.CreateObject("child", &r->transform());
  Ref<GameObject> obj = &r->gameObject();
  Ref<GameObject> childRef = child;
  Ref<Recorder> comp = r;
  // One full frame first, so that Start is done and cannot appear among the entries checked after
  // Destroy.
  engine.RunFrame(kFrame);
  Journal().clear();
  Destroy(&r->gameObject());
  EXPECT_TRUE(obj) << "still there until the end of the frame";
  EXPECT_TRUE(obj->IsDestroying());
  // Both objects still exist here, so the null result covers the child as well, although Destroy
  // was called only on its parent.
  EXPECT_EQ(FindWithTag("Untagged"), nullptr) << "a destroying object is not found";
  engine.RunFrame(kFrame);
  EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "a.OnDestroy"})) << "no Update after Destroy";
  EXPECT_FALSE(obj);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(comp, nullptr);
  EXPECT_TRUE(engine.world.objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
  Recorder* r = Make("a");
  Ref<GameObject> obj = &r->gameObject();
  // Half a second is 30 frames of 1/60 s. After 29 the object has one frame left, the 30 paused
  // ones take nothing from it, and the next running frame ends it.
  Destroy(obj.Get(), 0.5f);
  for (int i = 0; i < 29; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(obj);
  engine.time.SetTimeScale(0);
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(obj) << "paused time does not count";
  engine.time.SetTimeScale(1);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  Recorder* r = Make("a");
  GameObject* o = &r->gameObject();
  Ref<Recorder> ref = r;
  engine.RunFrame(kFrame);
  Destroy(r);
  // The component is hidden from lookup as soon as Destroy is called, while the object's list lets
  // go of it only in the next frame.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o->components().empty());
  EXPECT_EQ(engine.world.objects().size(), 1u);
}

TEST_F(LifecycleTest, FindByTagSeesOnlyActiveObjects) {
  GameObject* a = engine.world.CreateObject("a");
  GameObject* b = engine.world.CreateObject("b");
  a->tag = b->tag = "LevelManager";
  a->SetActive(false);
  // With both active, a is the one returned because it was created first; b is found here only
  // because a is inactive.
  EXPECT_EQ(FindWithTag("LevelManager"), b);
  a->SetActive(true);
  EXPECT_EQ(FindWithTag("LevelManager"), a);
  EXPECT_EQ(FindGameObjectsWithTag("LevelManager").size(), 2u);
  EXPECT_EQ(FindWithTag("SFXManager"), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryComponent) {
  Make("a");
  Make("b");
  Journal().clear();
  // No frame runs in this test: the hooks are called within SetApplicationPaused itself, and all
  // components hear the pause before any hears the resume.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(Journal(), (Strings{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

TEST(HooksOf, DetectsOnlyOverriddenFrameHooks) {
  struct OnlyUpdate : Component {
    void Update() override {}
  };
  struct Derived : OnlyUpdate {
    void LateUpdate() override {}
  };
  EXPECT_EQ(HooksOf<OnlyUpdate>(), kHookUpdate);
  // Derived overrides only LateUpdate itself; the Update bit comes from its base, so inherited
  // overrides must be counted too.
  EXPECT_EQ(HooksOf<Derived>(), kHookUpdate | kHookLateUpdate);
  EXPECT_EQ(HooksOf<Component>(), 0u);
}

}  // namespace
}  // namespace vornik

namespace vornik {
namespace {

/// Counts its frames and starts a sequence that waits one second of its engine's time.
class EngineUser : public Component {
 public:
  int updates = 0;
  bool waited = false;
  void Start() override { StartSequence(WaitASecond()); }
  void Update() override { ++updates; }
  const Engine* Its() const { return &engine(); }
  const Time* ItsTime() const { return &time(); }
  const Random* ItsRandom() const { return &random(); }
  // Suspends at the wait and resumes in a later frame; `waited` is set only if some engine's clock
  // has carried it past the full second.
  Sequence WaitASecond() {
    co_await WaitForSeconds(1);
    waited = true;
  }
};

// A component belongs to the engine of its object's world, also while a newer engine
// runs beside it (a probe, a second game): its clock, its sequences and its random
// numbers are its own engine's.
TEST(ComponentEngine, IsTheEngineOfItsObjectsWorldNotTheNewestOne) {
  Engine first;
  auto* user = first.world.CreateObject("User")->AddComponent<EngineUser>();
  // Created after the component, so code that looked up the newest engine would now find this one
  // and the pointer checks below would fail.
  Engine second;
  EXPECT_EQ(user->Its(), &first);
  EXPECT_EQ(user->ItsTime(), &first.time);
  EXPECT_EQ(user->ItsRandom(), &first.random);
  // 70 frames are about 1.17 s, enough for the one-second wait started in Start to run out.
  for (int i = 0; i < 70; ++i) first.RunFrame(1.0 / 60);
  EXPECT_GE(user->updates, 60);
  EXPECT_TRUE(user->waited) << "its sequence waits on its own engine's clock";
  // If these frames reached the component too, its count would go to about 140, well over the 70
  // allowed.
  for (int i = 0; i < 70; ++i) second.RunFrame(1.0 / 60);
  EXPECT_LE(user->updates, 70) << "the other engine never runs it";
}

}  // namespace
}  // namespace vornik
