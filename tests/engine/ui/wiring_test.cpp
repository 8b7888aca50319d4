// Handler wiring in scene data: every argument kind, calls into destroyed objects, and
// the load errors of wiring that cannot work.
#include <gtest/gtest.h>

#include "engine/render/presentation_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_receiver.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

// Builds a scene whose button "B" is wired with the given JSON. The text is pasted in unquoted, so
// it must be a complete JSON value: one call, an array of calls, or something wrong on purpose.
// "B" must stay the fourth object, because the load errors name it by its index, 3.
std::string ButtonWith(const std::string& onClick) {
  return R"([{"name": "Logic", "components": [{"type": "UiTestReceiver"}]},
             {"name": "Other", "components": [{"type": "UiTestReceiver"}]},
             {"name": "Dialog"},
             {"name": "B", "components": [{"type": "Button", "onClick": )" + onClick + "}]}]";
}

// Covers handlers without an argument, with an object, with "self" and with a component. The array
// order in the scene is the order expected in the recorded calls.
TEST(HandlerWiringTest, CallsRunInOrderWithTheirArguments) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(ButtonWith(R"([
      {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Ping"},
      {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Close", "arg": {"ref": "Dialog"}},
      {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Close", "arg": "self"},
      {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Pick", "arg": {"ref": "Other"}}])")),
            "");
  auto* b = f.Get<Button>("B");
  int fromCode = 0;
  // A listener added from code sits next to the calls from the scene, so the test can tell whether
  // it still runs when those are skipped.
  b->onClick.AddListener([&] { ++fromCode; });
  b->Click();
  // For a handler that takes a GameObject, "self" is the object that holds the button, hence
  // "Close B".
  EXPECT_EQ(f.Get<UiTestReceiver>("Logic")->calls,
            (std::vector<std::string>{"Ping", "Close Dialog", "Close B", "Pick Other"}));
  EXPECT_EQ(fromCode, 1);

  // Calls whose target or argument is gone are skipped; the others still run.
  Destroy(f.Find("Dialog"));
  // A frame passes before the next click, so the click meets an object that is already gone.
  f.Frames(1);
  // Without this the four calls of the first click would still be in the list.
  f.Get<UiTestReceiver>("Logic")->calls.clear();
  b->Click();
  EXPECT_EQ(f.Get<UiTestReceiver>("Logic")->calls, (std::vector<std::string>{"Ping", "Close B", "Pick Other"}));
  Destroy(f.Find("Logic"));
  f.Frames(1);
  b->Click();
  // Three clicks, one count each. At the last one every call from the scene has lost its target,
  // yet the listener from code still runs.
  EXPECT_EQ(fromCode, 3);
}

TEST(HandlerWiringTest, WiringThatCannotWorkIsALoadError) {
  struct Case {
    const char* onClick;
    const char* expected;
  };
  // Where the faulty wiring sits: object 3 is "B" and component 0 is its Button. The expected
  // texts below continue this path with the key at fault, or with a colon when the call as a whole
  // is wrong.
  const std::string at = "scenes/scene0.json: /objects/3/components/0/onClick";
  const Case cases[] = {
      {R"({"target": {"ref": "Logic"}, "component": "Nobody", "handler": "Ping"})", "/component: unknown component \"Nobody\""},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Pong"})",
       "/handler: component UiTestReceiver has no handler \"Pong\" (it has: Ping, Close, Flip, Slide, Pick)"},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Close"})",
       ": handler UiTestReceiver.Close takes a GameObject: give it with \"arg\""},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Ping", "arg": "self"})",
       "/arg: handler UiTestReceiver.Ping takes no argument"},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Flip", "arg": "self"})",
       "/arg: handler UiTestReceiver.Flip takes a Toggle, but \"self\" is a Button"},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Pick", "arg": {"ref": "Dialog"}})",
       "/arg: object \"Dialog\" has no UiTestReceiver (handler UiTestReceiver.Pick takes one)"},
      {R"({"target": {"ref": "Dialog"}, "component": "UiTestReceiver", "handler": "Ping"})",
       "/target: object \"Dialog\" has no component UiTestReceiver"},
      {R"({"target": {"ref": "Nowhere"}, "component": "UiTestReceiver", "handler": "Ping"})", "/target"},
      {R"({"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Ping", "args": 1})",
       "/args: unknown key of a call"},
      {R"({"component": "UiTestReceiver", "handler": "Ping"})", ": a call needs \"target\""},
      {R"("Ping")", ": expected a call or an array of calls"},
  };
  // Each case loads into a fixture of its own, so no scene or error carries over to the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onClick);
    PresentationFixture f;
    std::string err = f.LoadScene(ButtonWith(c.onClick));
    // Only a part of the message has to match; on a failure the whole message is printed.
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    // The case with a bare string is held to its message alone, not to the path.
    if (std::string(c.expected) != ": expected a call or an array of calls") {
      EXPECT_NE(err.find(at), std::string::npos) << err;
    }
  }
}

// The wiring given by an instance replaces the template's list instead of adding to it. The
// instance also gives a single call without an array, which is accepted as a list of one.
TEST(HandlerWiringTest, AnInstanceMayRewireItsTemplatesButton) {
  PresentationFixture f;
  f.content.AddTemplate("CloseButton", R"({"components": [{"type": "Toggle", "onValueChanged": [
      {"target": {"ref": "Inner"}, "component": "UiTestReceiver", "handler": "Flip", "arg": "self"},
      {"target": {"ref": "Inner"}, "component": "UiTestReceiver", "handler": "Ping"}]}],
      "children": [{"name": "Inner", "components": [{"type": "UiTestReceiver"}]}]})");
  ASSERT_EQ(f.LoadScene(R"([{"name": "Logic", "components": [{"type": "UiTestReceiver"}]},
      {"template": "CloseButton", "name": "T", "components": [{"type": "Toggle", "onValueChanged":
        {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Ping"}}]}])"),
            "");
  f.Get<Toggle>("T")->SetIsOn(true);
  // Had the two lists been merged, "T/Inner" would have recorded "Flip on" and "Ping" as well.
  EXPECT_EQ(f.Get<UiTestReceiver>("Logic")->calls, (std::vector<std::string>{"Ping"}));
  EXPECT_TRUE(f.Get<UiTestReceiver>("T/Inner")->calls.empty());
}

}  // namespace
}  // namespace vornik
