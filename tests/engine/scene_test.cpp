// Scene and template files: building, prefab overrides, references, load errors, and
// the scene manager's loads with surviving objects.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/load_context.h"
#include "support/recorder.h"
#include "support/temp_content.h"

namespace vornik {

// Writes small JSON scenes and templates into a temporary content folder, loads them into a real
// engine and checks the objects that come out. Holder carries one field of many different kinds,
// so a single component can show how values and references are read. The other small components
// stand for surviving a load, recording hooks, and offering or needing an interface. Tests add
// their content first, then load it, then look objects up by path and compare. Broken input is
// expected to end in a ContentError whose text names the place in the file.
VORNIK_ENUM(Mood, Calm, Angry)

class Holder : public Component {
 public:
  // The initial values here are what a field keeps when the JSON leaves it out. The tests
  // therefore write values that differ from them, such as 7 or "Angry", to prove that a field was
  // really read.
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  // The JSON names an object for this field just as it does for target, but the reference resolves
  // to the Holder on that object. If the object has no Holder, the load is refused.
  Ref<Holder> peer;
  TemplateRef spawn;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> targets;

  // The answer has to be taken inside Awake. A check made after the load would also pass if
  // references were filled in only after the hooks had run.
  void Awake() override { awakeSawPeer = peer != nullptr; }
  bool awakeSawPeer = false;
};
// A scene file can set just the fields listed here, under these same names; another key is refused
// as an unknown field. awakeSawPeer is left out because it is a result, not an input. A new field
// that tests want to write in JSON must be added to this list as well.
VORNIK_COMPONENT(Holder, VORNIK_FIELD(count), VORNIK_FIELD(speed), VORNIK_FIELD(flag), VORNIK_FIELD(label),
                 VORNIK_FIELD(offset), VORNIK_FIELD(mood), VORNIK_FIELD(target), VORNIK_FIELD(peer),
                 VORNIK_FIELD(spawn), VORNIK_FIELD(numbers), VORNIK_FIELD(targets));

/// Marks its object to survive scene loads.
class Survivor : public Component {
 public:
  // Awake runs while the object's own scene is being loaded, so the object is already marked
  // before a later load decides what to destroy. Its children stay with it without a mark of their
  // own.
  void Awake() override { DontDestroyOnLoad(&gameObject()); }
};
VORNIK_COMPONENT(Survivor);

using testing::Recorder;
// Recorder lives in the testing namespace, and the using line above lets it be registered under
// its bare name, which is how the JSON below refers to it.
VORNIK_COMPONENT(Recorder, VORNIK_FIELD(label));

/// An interface some component offers, whatever its class.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void Hear() = 0;
};
// Listener is the second base and is not a Component, so a lookup by interface has to convert the
// pointer from the component to its Listener part.
class Speaker : public Component, public Listener {
 public:
  void Hear() override {}
};
VORNIK_COMPONENT(Speaker);
/// Needs the object tagged "Boss" to offer a Listener.
class Asker : public Component {};
// The need is checked during a scene load, which fails if there is no active object with the tag,
// or if the first one found has no Listener.
VORNIK_COMPONENT(Asker, VORNIK_NEEDS_TAGGED_OFFERING("Boss", Listener));

namespace {

// The root and its child both hold a Holder, with counts 3 and 1, so a mix-up between them would
// show. Crack starts inactive, which lets a test see whether an override switched it on. The
// "Crack" reference is relative to the template's root, not to the scene.
constexpr const char* kPlank = R"({
  "tag": "Piece",
  "components": [{"type": "Holder", "count": 3, "label": "plank", "target": {"ref": "Crack"}}],
  "children": [{"name": "Crack", "active": false, "components": [{"type": "Holder", "count": 1}]}]
})";

class SceneTest : public ::testing::Test {
 protected:
  // Reads the whole folder and then builds the scene at once, without a frame. Templates and
  // scenes must be added before this call. The index follows the order of the AddScene calls,
  // starting at 0.
  void Load(int index) {
    engine.content.Load(content.str());
    engine.scenes.LoadSceneNow(index);
  }
  // Declared before the engine, so it is destroyed after it, and the folder outlives the engine
  // that loaded from it.
  testing::TempContent content;
  Engine engine;
};

// A refers to B and B/C, which come later in the file, so references can only be resolved once all
// the objects exist. Two-number positions and scales are filled up with z = 0 and z = 1: [1, 2]
// becomes (1, 2, 0) and [2, 3] becomes (2, 3, 1).
TEST_F(SceneTest, BuildsObjectsFieldsAndReferences) {
  content.AddTemplate("Plank", kPlank);
  content.AddScene(R"({"name": "Test", "objects": [
    {"name": "A", "tag": "Player", "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 3]},
     "components": [{"type": "Holder", "count": 7, "speed": 1.5, "flag": true, "label": "hi",
                     "offset": [0.5, -1], "mood": "Angry", "target": {"ref": "B/C"}, "peer": {"ref": "B"},
                     "spawn": "Plank", "numbers": [1, 2, 3], "targets": [{"ref": "B"}, null]}]},
    {"name": "B", "components": [{"type": "Holder"}], "children": [{"name": "C"}]}
  ]})");
  Load(0);
  EXPECT_EQ(engine.scenes.activeSceneName(), "Test");
  GameObject* a = engine.world.Find("A");
  ASSERT_NE(a, nullptr);
  auto* h = a->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(a->transform().rotation(), 30);
  EXPECT_EQ(a->transform().localScale(), (Vec3{2, 3, 1}));
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 1.5f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "hi");
  EXPECT_EQ(h->offset, (Vec2{0.5f, -1}));
  EXPECT_EQ(h->mood, Mood::Angry);
  EXPECT_EQ(h->target.Get(), engine.world.Find("B/C"));
  EXPECT_EQ(h->peer.Get(), engine.world.Find("B")->GetComponent<Holder>());
  EXPECT_TRUE(h->awakeSawPeer) << "references are resolved before Awake";
  EXPECT_EQ(h->spawn.name(), "Plank");
  EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(h->targets.size(), 2u);
  EXPECT_EQ(h->targets[0].Get(), engine.world.Find("B"));
  // A null in the list keeps its slot as an empty reference, so the size is 2 and later entries
  // would not shift.
  EXPECT_EQ(h->targets[1], nullptr);
}

// Overrides are matched to the template by component type and by child name. Plank 2's Holder
// takes count 9 over 3, its "Crack" entry changes the existing child, and "Extra", which matches
// nothing, becomes a new child.
TEST_F(SceneTest, TemplatesAsPrefabsWithOverridesAndAtRunTime) {
  content.AddTemplate("Plank", kPlank);
  content.AddScene(R"({"objects": [
    {"template": "Plank", "name": "Plank 1", "transform": {"position": [5, 0]}},
    {"template": "Plank", "name": "Plank 2",
     "components": [{"type": "Holder", "count": 9}],
     "children": [{"name": "Crack", "active": true}, {"name": "Extra"}]}
  ]})");
  Load(0);
  GameObject* p1 = engine.world.Find("Plank 1");
  GameObject* p2 = engine.world.Find("Plank 2");
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(p1->tag, "Piece");
  EXPECT_EQ(p1->GetComponent<Holder>()->count, 3);
  EXPECT_EQ(p2->GetComponent<Holder>()->count, 9) << "override";
  EXPECT_EQ(p2->GetComponent<Holder>()->label, "plank") << "kept from the template";
  EXPECT_EQ(p2->components().size(), 1u) << "merged, not added";
  // A world lookup by path skips inactive objects, while Transform::Find still reaches them, which
  // is why the reference check below goes through the transform.
  EXPECT_EQ(engine.world.Find("Plank 1/Crack"), nullptr) << "inactive in the template";
  ASSERT_NE(engine.world.Find("Plank 2/Crack"), nullptr);
  EXPECT_NE(engine.world.Find("Plank 2/Extra"), nullptr);
  // A reference inside a template points into its own instance.
  EXPECT_EQ(p1->GetComponent<Holder>()->target.Get(), &p1->transform().Find("Crack")->gameObject());

  // The position is given in world space even with a parent. Plank 1 stands at (5, 0), so a local
  // reading of (3, 4) would put the object at (8, 4) and fail the checks below.
  GameObject* spawned = Instantiate("Plank", {3, 4, 0}, 90, &p1->transform());
  EXPECT_EQ(spawned->transform().parent(), &p1->transform());
  EXPECT_NEAR(spawned->transform().position().x, 3, 1e-5);
  EXPECT_NEAR(spawned->transform().position().y, 4, 1e-5);
  EXPECT_NEAR(spawned->transform().rotation(), 90, 1e-4);
  EXPECT_EQ(spawned->GetComponent<Holder>()->target.Get(), &spawned->transform().Find("Crack")->gameObject());
}

TEST_F(SceneTest, InstantiateRunsCreationHooksAtOnce) {
  content.AddTemplate("Rec", R"({"components": [{"type": "Recorder", "label": "spawned"}]})");
  content.AddScene(R"({"objects": []})");
  Load(0);
  // The journal is shared by all recorders and outlives a single test, so it is emptied right
  // before the step under test.
  testing::Journal().clear();
  Instantiate("Rec", {0, 0, 0}, 0);
  EXPECT_EQ(testing::Journal(), (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
}

TEST_F(SceneTest, ADetachedBuildReadsATemplateAndLeavesTheWorldAsItWas) {
  content.AddTemplate("Rec", R"({"components": [{"type": "Recorder", "label": "read"}, {"type": "Holder", "count": 7,
      "target": {"ref": "Part"}}], "children": [{"name": "Part", "components": [{"type": "Holder", "count": 2}]}]})");
  content.AddScene(R"({"objects": []})");
  Load(0);
  testing::Journal().clear();
  const size_t before = engine.world.objects().size();
  {
    auto parts = BuildDetached(TemplateRef{engine.content.templates().Find("Rec")});
    ASSERT_EQ(parts.size(), 2u);
    const Holder& root = *parts.front()->GetComponent<Holder>();
    EXPECT_EQ(root.count, 7) << "the root comes first, its fields set";
    EXPECT_EQ(root.target.Get(), parts[1].get()) << "references within the template resolved";
    EXPECT_EQ(engine.world.objects().size(), before);
  }
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(testing::Journal().empty()) << "no hook ran, not even at the end";
  EXPECT_EQ(engine.world.objects().size(), before);
}

// Later instances of a plain template replay the steps of the first build: every
// instance must come out the same, references into its own objects, and a template
// that fails must fail again every time.
TEST_F(SceneTest, EveryInstanceOfATemplateIsBuiltAlike) {
  // The template mixes the things a replay could lose: a disabled component, an inactive child, a
  // grandchild, a list, an enum and references to the root ("."), a child and a component. It has
  // no name, so each instance is called after the template.
  content.AddTemplate("Crate", R"({
    "tag": "Piece", "transform": {"position": [1, 2, 3], "rotation": 15, "scale": [2, 0.5]},
    "components": [
      {"type": "Holder", "count": 4, "mood": "Angry", "numbers": [7, 8], "target": {"ref": "Lid/Hinge"},
       "peer": {"ref": "Lid"}, "spawn": "Crate", "targets": [{"ref": "."}, {"ref": "Lid"}]},
      {"type": "Recorder", "label": "crate", "enabled": false}],
    "children": [{"name": "Lid", "active": false, "transform": {"position": [0, 1]},
                  "components": [{"type": "Holder", "label": "lid"}],
                  "children": [{"name": "Hinge", "tag": "Joint"}]}]
  })");
  content.AddTemplate("Dangling", R"({"components": [{"type": "Holder", "target": {"ref": "Nowhere"}}]})");
  content.AddScene(R"({"objects": []})");
  Load(0);
  std::vector<GameObject*> crates;
  // All three are built before any is checked, so a replay that disturbed an earlier instance, or
  // pointed into it, would be noticed.
  for (int i = 0; i < 3; ++i) crates.push_back(Instantiate("Crate", {0, 0, 0}, 0));
  for (GameObject* c : crates) {
    SCOPED_TRACE(c == crates[0] ? "first build" : "replayed");
    EXPECT_EQ(c->name, "Crate");
    EXPECT_EQ(c->tag, "Piece");
    EXPECT_EQ(c->transform().localScale(), (Vec3{2, 0.5f, 1}));
    auto* h = c->GetComponent<Holder>();
    auto* rec = c->GetComponent<testing::Recorder>();
    ASSERT_TRUE(h && rec);
    EXPECT_FALSE(rec->enabled());
    EXPECT_EQ(rec->label, "crate");
    EXPECT_EQ(h->count, 4);
    EXPECT_EQ(h->mood, Mood::Angry);
    EXPECT_EQ(h->numbers, (std::vector<int>{7, 8}));
    EXPECT_EQ(h->spawn.name(), "Crate");
    Transform* lid = c->transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->gameObject().activeSelf());
    EXPECT_EQ(lid->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(lid->gameObject().GetComponent<Holder>()->label, "lid");
    ASSERT_EQ(lid->childCount(), 1);
    EXPECT_EQ(lid->GetChild(0)->gameObject().tag, "Joint");
    EXPECT_EQ(h->target.Get(), &lid->GetChild(0)->gameObject()) << "a reference into its own instance";
    EXPECT_EQ(h->peer.Get(), lid->gameObject().GetComponent<Holder>());
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[0].Get(), c);
    EXPECT_EQ(h->targets[1].Get(), &lid->gameObject());
  }
  // The second attempt matters: a failed first build must not leave recorded steps behind that a
  // later call would replay as a success. ADD_FAILURE lets the loop go on where FAIL would leave
  // the test.
  for (int i = 0; i < 2; ++i) {
    try {
      Instantiate("Dangling", {0, 0, 0}, 0);
      ADD_FAILURE() << "attempt " << i << " did not fail";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << "attempt " << i << ": " << e.what();
    }
  }
}

TEST_F(SceneTest, ALoadKeepsSurvivorsAndDestroysTheRest) {
  content.AddScene(R"({"name": "First", "objects": [
    {"name": "Manager", "components": [{"type": "Survivor"}], "children": [{"name": "Child"}]},
    {"name": "Scenery"}]})");
  content.AddScene(R"({"name": "Second", "objects": [{"name": "Level"}]})");
  std::vector<std::string> trace;
  // Added before the first load, so that load is trace[0], the switch to Second is trace[1] and
  // the reload is trace[2].
  engine.trace.AddListener([&](const nlohmann::ordered_json& e) {
    if (e["event"] == "scene") trace.push_back(e.dump());
  });
  Load(0);
  // Held as Ref and not as plain pointers, because a Ref turns false once its object is destroyed
  // and can still be tested then.
  Ref<GameObject> manager = engine.world.Find("Manager");
  Ref<GameObject> scenery = engine.world.Find("Scenery");
  engine.scenes.LoadScene(1);
  EXPECT_EQ(engine.scenes.activeBuildIndex(), 0) << "a load waits for the end of the frame";
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(engine.scenes.activeBuildIndex(), 1);
  EXPECT_TRUE(manager);
  EXPECT_NE(engine.world.Find("Manager/Child"), nullptr);
  EXPECT_FALSE(scenery);
  EXPECT_NE(engine.world.Find("Level"), nullptr);
  engine.scenes.LoadScene(0);  // reloading the first scene makes a second manager
  engine.RunFrame(1.0 / 60);
  // Two managers with one child each make 4, and the new Scenery makes 5. Level is not among them,
  // since it went with the second scene.
  EXPECT_EQ(engine.world.FindGameObjectsWithTag("Untagged").size(), 5u) << "old manager and child, new ones, scenery";
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[1], R"({"frame":1,"time":0.016667,"event":"scene","index":1,"name":"Second"})");
}

// Holder comes first on the boss, so the search must pass over a component that offers nothing.
// The load itself is half of the test, as an unmet need would throw.
TEST_F(SceneTest, ANeedOfAnInterfaceIsMetByAnyComponentOfferingIt) {
  content.AddScene(R"({"objects": [
    {"name": "Boss", "tag": "Boss", "components": [{"type": "Holder"}, {"type": "Speaker"}]},
    {"name": "A", "components": [{"type": "Asker"}]}
  ]})");
  Load(0);
  GameObject* boss = engine.world.FindWithTag("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->GetComponent<Listener>(), static_cast<Listener*>(boss->GetComponent<Speaker>()));
}

struct BrokenCase {
  const char* what;
  const char* scene;
  const char* expected;  // a part of the message after the file name
};

// GoogleTest finds this by its name and signature and prints the case's description instead of the
// raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {};

// Scene 0 is loaded first so that there is something to lose: a refused load must leave both the
// active index and the objects untouched. The broken scene is the second one added, hence
// scene1.json in the message.
TEST_P(BrokenSceneTest, IsRefusedWithFilePathAndReason) {
  testing::TempContent content;
  content.AddTemplate("Plank", kPlank);
  content.AddScene(R"({"objects": [{"name": "Keep"}]})");
  content.AddScene(GetParam().scene);
  Engine engine;
  engine.content.Load(content.str());
  engine.scenes.LoadSceneNow(0);
  try {
    engine.scenes.LoadSceneNow(1);
    FAIL() << "loaded a broken scene";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("scenes/scene1.json: "), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
  EXPECT_EQ(engine.scenes.activeBuildIndex(), 0) << "the old scene stays";
  EXPECT_NE(engine.world.Find("Keep"), nullptr);
}

// Paths in the expected texts count from 0, so the 2.5 in [1, 2.5] is reported at numbers/1. Text
// that does not parse has no such path and is reported by line and column from 1: in the last case
// the stray brace is the twelfth character of the second line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                   "/objects/0/components/0/type: unknown component \"Nope\""},
        BrokenCase{"unknown field", R"({"objects": [{"components": [{"type": "Holder", "cont": 1}]}]})",
                   "/objects/0/components/0/cont: unknown field \"cont\" of component Holder"},
        BrokenCase{"wrong type", R"({"objects": [{"components": [{"type": "Holder", "count": "many"}]}]})",
                   "/objects/0/components/0/count: expected an integer, found a string"},
        BrokenCase{"wrong element type", R"({"objects": [{"components": [{"type": "Holder", "numbers": [1, 2.5]}]}]})",
                   "/objects/0/components/0/numbers/1: expected an integer, found a number"},
        BrokenCase{"unknown enum value", R"({"objects": [{"components": [{"type": "Holder", "mood": "Sad"}]}]})",
                   "unknown value \"Sad\" (one of: Calm, Angry)"},
        BrokenCase{"unknown template", R"({"objects": [{"template": "Brick"}]})",
                   "/objects/0/template: unknown template \"Brick\""},
        BrokenCase{"unknown template field", R"({"objects": [{"components": [{"type": "Holder", "spawn": "Brick"}]}]})",
                   "/objects/0/components/0/spawn: unknown template \"Brick\""},
        BrokenCase{"dangling reference", R"({"objects": [{"components": [{"type": "Holder", "target": {"ref": "Ghost"}}]}]})",
                   "/objects/0/components/0/target: no object at \"Ghost\""},
        BrokenCase{"reference to a missing component",
                   R"({"objects": [{"name": "X"}, {"components": [{"type": "Holder", "peer": {"ref": "X"}}]}]})",
                   "/objects/1/components/0/peer: object \"X\" has no component of the referenced type"},
        BrokenCase{"tagged object offers no interface",
                   R"({"objects": [{"tag": "Boss", "components": [{"type": "Holder"}]}, {"components": [{"type": "Asker"}]}]})",
                   "Asker needs an active object tagged \"Boss\" with a Listener; the first one found has none"},
        BrokenCase{"no object tagged for an interface", R"({"objects": [{"components": [{"type": "Asker"}]}]})",
                   "Asker needs an active object tagged \"Boss\" with a Listener; the scene has none"},
        BrokenCase{"unknown object key", R"({"objects": [{"nmae": "X"}]})", "/objects/0/nmae: unknown key"},
        BrokenCase{"unknown setting", R"({"settings": {"gravvity": 1}, "objects": []})",
                   "/settings/gravvity: unknown scene setting"},
        BrokenCase{"invalid JSON", "{\"objects\": [\n  {\"name\": }\n]}", "line 2, column 12: invalid JSON"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "unknown enum
      // value" becomes "unknown_enum_value". The names must also stay unique, so two descriptions
      // may not differ in punctuation alone.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Load accepts both templates, and the errors come only from ValidateTemplates. It does not stop
// at the first bad template: one exception carries the messages for both. Loop has itself as a
// child, so building it would never end.
TEST(Content, TemplatesAreCheckedWhenTheContentLoads) {
  testing::TempContent content;
  content.AddScene(R"({"objects": []})");
  content.AddTemplate("Loop", R"({"children": [{"template": "Loop"}]})");
  content.AddTemplate("Bad", R"({"components": [{"type": "Holder", "flag": 1}]})");
  Engine engine;
  engine.content.Load(content.str());
  try {
    engine.content.ValidateTemplates();
    FAIL();
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("templates/Bad.json: /components/0/flag: expected true or false"), std::string::npos) << m;
    EXPECT_NE(m.find("template \"Loop\" contains itself"), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace vornik
