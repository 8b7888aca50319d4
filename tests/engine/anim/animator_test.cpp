// Animation state machines: transitions on triggers and clip ends, what the tracks
// write and keep, events, disabling, time scale, and content errors.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/alpha_group.h"
#include "engine/render/presentation_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"

namespace vornik {

/// Counts the animation events it receives.
class AnimEventCounter : public Component {
 public:
  void Beat() { ++beats; }
  // Does nothing when called. It gives the content tests a handler that takes an argument, which
  // an animation event cannot supply.
  void Take(GameObject*) {}
  int beats = 0;
};
// Registration lets scene files name this type and lets animation events find its handlers. The
// two handlers appear by name, in this order, in the error for an unknown handler.
VORNIK_COMPONENT(AnimEventCounter);
VORNIK_HANDLERS(AnimEventCounter, VORNIK_HANDLER(Beat), VORNIK_HANDLER_ARG(Take, GameObject));

namespace {

using testing::PresentationFixture;

// The controller most tests share. Hidden reacts to pop1, and both pops return to Idle when their
// clips end. FadeOut and Spin can be entered from any state and have no onEnd transition, so
// FadeOut comes to rest and Spin loops until another trigger. A track without a path animates the
// animator's own object; a path leads from there to a child.
constexpr const char* kPanel = R"({
  "entry": "Hidden",
  "states": {
    "Hidden": {"tracks": [{"path": "Star1", "property": "Scale", "keys": [[0, [0, 0]]]},
                          {"path": "Star2", "property": "Scale", "keys": [[0, [0, 0]]]}]},
    "Idle": {},
    "Pop1": {"length": 0.5, "tracks": [{"path": "Star1", "property": "Scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]]}]},
    "Pop2": {"length": 0.5, "tracks": [{"path": "Star2", "property": "Scale", "ease": "EaseIn", "keys": [[0, [0, 0]], [0.5, [2, 2]]]}],
             "events": [{"time": 0.25, "component": "AnimEventCounter", "handler": "Beat"}]},
    "FadeOut": {"length": 1, "tracks": [{"property": "GroupAlpha", "keys": [[0, 1], [1, 0]]},
                                        {"path": "Star1", "property": "Sprite", "keys": [[0, "a"], [0.5, "b"]]},
                                        {"path": "Star2", "property": "Active", "keys": [[0, true], [0.6, false]]}]},
    "Spin": {"length": 1, "loop": true, "tracks": [{"property": "Rotation", "keys": [[0, 0], [1, 360]]}],
             "events": [{"time": 0.5, "component": "AnimEventCounter", "handler": "Beat"}]}
  },
  "transitions": [
    {"from": "Hidden", "trigger": "pop1", "to": "Pop1"},
    {"from": "Idle", "trigger": "pop1", "to": "Pop1"},
    {"from": "Idle", "trigger": "pop2", "to": "Pop2"},
    {"from": "Pop1", "onEnd": true, "to": "Idle"},
    {"from": "Pop2", "onEnd": true, "to": "Idle"},
    {"from": "Any", "trigger": "fadeout", "to": "FadeOut"},
    {"from": "Any", "trigger": "spin", "to": "Spin"}
  ]})";

// The sprites are told apart by name alone, so one empty layer apiece is enough.
constexpr const char* kSprites = R"({"sprites": {"a": {"layers": [{}]}, "b": {"layers": [{}]}}})";

// The event counter sits on the same object as the animator. Star1 starts with sprite "a" and
// Star2 with none.
constexpr const char* kScene = R"([{"name": "Panel", "components": [
    {"type": "Animator", "controller": "panel"}, {"type": "AnimEventCounter"}],
  "children": [{"name": "Star1", "components": [{"type": "SpriteRenderer", "sprite": "a"}]},
               {"name": "Star2", "components": [{"type": "SpriteRenderer"}]}]}])";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The controller and the sprites must be on disk before the scene loads, because the scene
    // refers to them by name.
    f.content.Write("animations/panel.json", kPanel);
    f.content.Write("sprites/s.json", kSprites);
    // LoadScene returns the error text, empty on success. Stopping here keeps the tests from using
    // null pointers.
    ASSERT_EQ(f.LoadScene(kScene), "");
    anim = f.Get<Animator>("Panel");
    counter = f.Get<AnimEventCounter>("Panel");
    star1 = f.Find("Panel/Star1");
    star2 = f.Find("Panel/Star2");
    // This frame comes before every test, so the frame counts in the tests are on top of it.
    f.Frames(1);
  }
  // The scale keys here use the same x and y, so x stands for both.
  float Scale(GameObject* o) { return o->transform().localScale().x; }

  PresentationFixture f;
  Animator* anim = nullptr;
  AnimEventCounter* counter = nullptr;
  GameObject* star1 = nullptr;
  GameObject* star2 = nullptr;
};

// Frames advance time by a sixtieth of a second, which turns frame counts into clip times: 30
// frames make one half-second pop.
TEST_F(AnimatorTest, TriggersMoveStatesAndEachStateMovesOnlyWhatItAnimates) {
  EXPECT_EQ(anim->currentStateName(), "Hidden");
  EXPECT_EQ(Scale(star1), 0);
  anim->SetTrigger("pop1");
  f.Frames(15);  // a quarter second
  EXPECT_EQ(anim->currentStateName(), "Pop1");
  // Halfway through the clip the scale is 0.5. One frame moves it by about 0.033, so the tolerance
  // allows for a frame more or less.
  EXPECT_NEAR(Scale(star1), 0.5f, 0.05f);
  // 35 frames in total are about 0.58 s, past the end at 0.5 s. The value must be exactly 1, not
  // the last step short of it.
  f.Frames(20);
  EXPECT_EQ(anim->currentStateName(), "Idle") << "the clip's end leads back to Idle";
  EXPECT_EQ(Scale(star1), 1) << "the last key is reached exactly";

  anim->SetTrigger("pop2");
  f.Frames(16);
  EXPECT_EQ(anim->currentStateName(), "Pop2");
  EXPECT_EQ(Scale(star1), 1) << "Pop2 leaves the first star as Pop1 left it";
  // The clip goes from 0 to 2. Half the time eased in gives 0.5 squared, a quarter, hence 0.5; at
  // 16 frames the curve is already at about 0.57, which the tolerance covers.
  EXPECT_NEAR(Scale(star2), 2 * 0.25f, 0.08f) << "ease-in is a quarter of the way at half time";
  EXPECT_EQ(counter->beats, 1);
  f.Frames(30);
  // The clip has ended and Idle has been entered by now, and neither may repeat the event.
  EXPECT_EQ(counter->beats, 1) << "an event fires once per pass";
  EXPECT_EQ(Scale(star2), 2);
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesItUnlessReset) {
  anim->SetTrigger("pop1");
  f.Frames(2);
  anim->SetTrigger("pop2");  // Pop1 has no pop2 transition: it waits for Idle
  // Seven frames are about 0.12 s, well inside the half second of Pop1.
  f.Frames(5);
  EXPECT_EQ(anim->currentStateName(), "Pop1");
  EXPECT_TRUE(anim->IsTriggerSet("pop2"));
  // Now 47 frames have passed. Pop1 ends after about 30, Idle takes the waiting trigger, and Pop2
  // is still running when the state is read.
  f.Frames(40);
  EXPECT_EQ(anim->currentStateName(), "Pop2");
  // Taking the transition uses the trigger up; otherwise Pop2 would start again on the next return
  // to Idle.
  EXPECT_FALSE(anim->IsTriggerSet("pop2"));

  anim->SetTrigger("pop1");
  anim->ResetTrigger("pop1");
  // Long enough for Pop2 to end and for Idle to have acted on pop1, had the reset not withdrawn
  // it.
  f.Frames(60);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // The record of sent triggers keeps the one that was reset, so it tells what was sent and not
  // what took effect.
  EXPECT_EQ((std::vector<std::string>{"pop1", "pop2", "pop1"}), anim->sentTriggers());
}

TEST_F(AnimatorTest, StepTracksSwapSpritesAndActivationAndGroupAlphaFadesTheTree) {
  anim->SetTrigger("fadeout");
  // The sprite key at time 0 applies on the first frame of the state.
  f.Frames(1);
  EXPECT_EQ(star1->GetComponent<SpriteRenderer>()->sprite.name(), "a");
  f.Frames(31);  // past 0.5 s
  EXPECT_EQ(star1->GetComponent<SpriteRenderer>()->sprite.name(), "b");
  EXPECT_TRUE(star2->activeSelf());
  // The alpha track works on the panel, yet it is read at the child, so this also covers
  // inheritance. After 32 frames it is 1 - 0.533, about 0.47.
  EXPECT_NEAR(AlphaGroup::EffectiveAlpha(*star1), 0.47f, 0.03f);
  // 38 frames are about 0.63 s, just past the Active key at 0.6 s. Step tracks hold a key's value
  // until the next key and do not blend.
  f.Frames(6);
  EXPECT_FALSE(star2->activeSelf());
  f.Frames(30);
  EXPECT_EQ(AlphaGroup::EffectiveAlpha(*star1), 0);
}

// A finished clip with no way out rests: its last pose was written once, so code may
// change what it animated; a trigger or Play still moves it on.
TEST_F(AnimatorTest, AFinishedClipLeavesItsPropertiesToCodeUntilMovedOn) {
  anim->SetTrigger("fadeout");
  f.Frames(70);  // past the end of the one-second clip
  EXPECT_EQ(anim->currentStateName(), "FadeOut");
  auto* sprite = star1->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->sprite.name(), "b");
  // Both changes are the opposite of the clip's last pose, which has sprite "b" and an inactive
  // Star2, so a single rewrite would show.
  sprite->SetSprite("a");
  star2->SetActive(true);
  f.Frames(30);
  EXPECT_EQ(sprite->sprite.name(), "a") << "not written again";
  EXPECT_TRUE(star2->activeSelf());
  // The time stays at the clip's length of 1 s however many frames follow.
  EXPECT_EQ(anim->stateTime(), 1);

  // Play restarts a state that is already current, and from then on the tracks write again, over
  // what code has set.
  ASSERT_TRUE(anim->Play("FadeOut"));
  f.Frames(1);
  EXPECT_LT(anim->stateTime(), 0.1f) << "restarted";
  f.Frames(35);
  EXPECT_EQ(sprite->sprite.name(), "b");
  EXPECT_FALSE(star2->activeSelf());
  // Lets the clip finish a second time, so that the trigger below finds it resting.
  f.Frames(40);
  anim->SetTrigger("spin");
  f.Frames(30);
  EXPECT_EQ(anim->currentStateName(), "Spin");
  // Half of a one-second turn is 180 degrees. One frame is 6 degrees, so 7 allows for a frame of
  // difference.
  EXPECT_NEAR(f.Find("Panel")->transform().localRotation(), 180, 7);
}

// A clip cut short by a trigger leaves nothing half-way: what the new state does not
// animate is set to where the cut clip would have ended, and what it animates is its.
TEST(AnimatorCutTest, ATriggerThatCutsAClipSettlesWhatTheNewStateLeavesAlone) {
  PresentationFixture f;
  // Appear animates three things and Pop only the star's rotation, so a cut from one to the other
  // has two properties to settle and one to hand over. Spin turns the box out to 30 degrees and
  // back to 0, so its end differs from its middle.
  f.content.Write("animations/appear.json", R"({
    "entry": "Appear",
    "states": {
      "Appear": {"length": 0.5, "tracks": [
        {"property": "GroupAlpha", "keys": [[0, 0], [0.25, 1]]},
        {"path": "Box", "property": "Scale", "keys": [[0, [0.6, 0.6]], [0.5, [1, 1]]]},
        {"path": "Box/Star", "property": "Rotation", "keys": [[0, 0], [0.5, 90]]}]},
      "Pop": {"length": 0.4, "tracks": [
        {"path": "Box/Star", "property": "Rotation", "keys": [[0, 45], [0.4, 0]]}]},
      "Spin": {"length": 1, "loop": true, "tracks": [{"path": "Box", "property": "Rotation", "keys": [[0, 0], [0.5, 30], [1, 0]]}]}
    },
    "transitions": [{"from": "Any", "trigger": "pop", "to": "Pop"}, {"from": "Any", "trigger": "spin", "to": "Spin"}]})");
  ASSERT_EQ(f.LoadScene(R"([{"name": "Panel", "components": [{"type": "Animator", "controller": "appear"}],
      "children": [{"name": "Box", "children": [{"name": "Star"}]}]}])"),
            "");
  Animator* anim = f.Get<Animator>("Panel");
  GameObject* box = f.Find("Panel/Box");
  GameObject* star = f.Find("Panel/Box/Star");
  f.Frames(3);  // 0.05 s into the appearance
  // After 0.05 s of a 0.25 s fade the alpha is near 0.2. Checking this first makes sure that the
  // clip really is cut while still unfinished.
  ASSERT_LT(AlphaGroup::EffectiveAlpha(*box), 0.5f);
  anim->SetTrigger("pop");
  f.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Pop");
  // Settling means going to the clip's last key at once, not freezing at 0.2 and not fading on.
  EXPECT_EQ(AlphaGroup::EffectiveAlpha(*box), 1.0f) << "the fade-in is settled";
  EXPECT_EQ(box->transform().localScale().x, 1.0f) << "so is the growth";
  // Settled, the star would stand at 90, where Appear ends. Pop starts it at 45 and takes away
  // about 1.9 degrees a frame.
  EXPECT_NEAR(star->transform().localRotation(), 45, 3) << "the new state's own track is not settled";

  // A looping state cut mid-round goes back to its round's end, the resting pose.
  anim->SetTrigger("spin");
  // A quarter second into the turn the box is at about 15 degrees, halfway to the key of 30.
  f.Frames(15);
  ASSERT_GT(box->transform().localRotation(), 10);
  anim->SetTrigger("pop");
  f.Frames(1);
  EXPECT_EQ(box->transform().localRotation(), 0);
}

TEST_F(AnimatorTest, DisablingFreezesPoseAndTriggersAndUnscaledTimeRunsWhilePaused) {
  anim->SetTrigger("pop1");
  f.Frames(15);
  float frozen = Scale(star1);
  anim->SetEnabled(false);
  // A disabled animator still accepts triggers; it does not act on them until it runs again.
  anim->SetTrigger("fadeout");
  // Had the clip kept running, 60 frames would have finished Pop1 and reached Idle.
  f.Frames(60);
  EXPECT_EQ(Scale(star1), frozen);
  EXPECT_EQ(anim->currentStateName(), "Pop1");
  anim->SetEnabled(true);
  f.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "FadeOut") << "the trigger sent while disabled waited";

  f.engine.time.SetTimeScale(0);
  anim->SetTrigger("spin");
  f.Frames(30);
  EXPECT_EQ(f.Find("Panel")->transform().localRotation(), 0) << "scaled animators stand still at time scale 0";
  // The switch takes effect on a running state. The next 30 frames turn the panel by half a round
  // while the game's time scale is still 0.
  anim->unscaledTime = true;
  f.Frames(30);
  EXPECT_NEAR(f.Find("Panel")->transform().localRotation(), 180, 7);
}

TEST_F(AnimatorTest, AnObjectShownAgainStartsFromTheEntryState) {
  anim->SetTrigger("pop1");
  f.Frames(40);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // Toggling the component and toggling the object are different things: the first resumes where
  // it stopped, the second, below, starts over.
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  EXPECT_EQ(anim->currentStateName(), "Idle") << "re-enabling the animator alone carries on";
  GameObject* panel = f.Find("Panel");
  panel->SetActive(false);
  panel->SetActive(true);
  // No frame runs between the activation and these checks. The entry state and its pose must be in
  // place at once, or the stars would flash at their old size.
  EXPECT_EQ(anim->currentStateName(), "Hidden");
  EXPECT_EQ(Scale(star1), 0);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndFireTheirEventsEveryRound) {
  anim->SetTrigger("spin");
  // One frame enters the state before the count is taken, so the next 180 frames cover three
  // rounds of a second, with one event in each.
  f.Frames(1);
  int before = counter->beats;
  f.Frames(60 * 3);
  EXPECT_EQ(counter->beats - before, 3);
  float r = f.Find("Panel")->transform().localRotation();
  EXPECT_GE(r, 0);
  // The angle has to wrap with the round and not add up to 1080 over three turns.
  EXPECT_LT(r, 360);
}

// Unlike the tests above, these load the animation library straight from a directory, without
// scene or engine.
TEST(AnimationLibraryTest, BadControllersNameFileAndPlace) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // In each entry a single thing is wrong, and the expected text gives its place as a path into
  // the JSON, counted from 0. For keyframes the last number picks the time (0) or the value (1) of
  // the pair.
  const Case cases[] = {
      {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B", "trigger": "go"}]})",
       "/animations/bad.json: /transitions/0/to: unknown state \"B\""},
      {R"({"states": {"A": {}}, "transitions": [{"from": "Any", "to": "A", "onEnd": true}]})",
       "/transitions/0/from: an onEnd transition needs a state to end"},
      {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0: a transition needs either"},
      {R"({"states": {"A": {"events": [{"time": 1, "component": "AnimEventCounter", "handler": "Bleat"}]}}})",
       "/states/A/events/0/handler: component AnimEventCounter has no handler \"Bleat\" (it has: Beat, Take)"},
      {R"({"states": {"A": {"events": [{"time": 1, "component": "AnimEventCounter", "handler": "Take"}]}}})",
       "takes an argument (GameObject); animation events pass none"},
      {R"({"states": {"A": {"events": [{"time": 1, "component": "Nobody", "handler": "Beat"}]}}})",
       "/states/A/events/0/component: unknown component \"Nobody\""},
      {R"({"states": {"A": {"tracks": [{"property": "Wobble", "keys": [[0, 1]]}]}}})",
       "/states/A/tracks/0/property: unknown value \"Wobble\""},
      {R"({"states": {"A": {"tracks": [{"property": "Alpha", "keys": [[1, 1], [0, 0]]}]}}})",
       "/states/A/tracks/0/keys/1/0: keyframes must be in time order"},
      {R"({"states": {"A": {"tracks": [{"property": "Scale", "keys": [[0, "big"]]}]}}})",
       "/states/A/tracks/0/keys/0/1: expected [x, y] or [x, y, z]"},
      {R"({"states": {"A": {"tracks": [{"property": "Sprite", "keys": [[0, "nope"]]}]}}})",
       "/states/A/tracks/0/keys/0/1: unknown sprite \"nope\""},
      {R"({"entry": "Z", "states": {"A": {}}})", "/entry: unknown state \"Z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new directory per case means that the library finds that case's file and nothing left from
    // an earlier one.
    testing::TempDir dir;
    dir.Write("animations/bad.json", c.file);
    // The text stays empty if nothing is thrown, so the search below fails then too, with no
    // separate check.
    std::string err;
    try {
      AnimationLibrary::Load(dir.str());
    } catch (const ContentError& e) {
      err = e.what();
    }
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}

TEST(AnimationLibraryTest, AnimatorFieldNamesAController) {
  PresentationFixture f;
  f.content.Write("animations/panel.json", R"({"states": {"A": {}}})");
  // The controller file itself is valid and is called "panel"; the fault is the spelling in the
  // scene. The error must therefore point to the component's field, not to the animation file.
  std::string err = f.LoadScene(R"([{"name": "P", "components": [{"type": "Animator", "controller": "pannel"}]}])");
  EXPECT_NE(err.find("/objects/0/components/0/controller: unknown animation controller \"pannel\""), std::string::npos)
      << err;
}

}  // namespace
}  // namespace vornik
