// Widget layout on a scaled reference canvas, the pointer-over-widget test, and the
// pointer handling of buttons, toggles and sliders.
#include <gtest/gtest.h>

#include "engine/render/alpha_group.h"
#include "engine/render/presentation_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_receiver.h"

namespace vornik {
namespace {

using testing::PresentationFixture;

/// A widget object with a RectTransform and an Image: name, anchors, pivot, position, size.
std::string Widget(const std::string& name, const std::string& rect, const std::string& more = "",
                   const std::string& children = "[]") {
  // The rectangle text is pasted in after the type, so it must be one or more JSON members without
  // braces. Further components are given as whole objects separated by commas, and children as a
  // complete array.
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect +
         R"(}, {"type": "Image"})" + (more.empty() ? "" : ", " + more) + R"(], "children": )" + children + "}";
}

// Lays the canvas out anew on each call, so a change made just before is already included. The
// first box with the name wins, so names have to be unique within a canvas.
WidgetBox BoxOf(const Canvas& canvas, const std::string& name) {
  for (const WidgetBox& b : LayoutCanvas(canvas))
    if (b.object->name == name) return b;
  ADD_FAILURE() << "no box " << name;
  return {};
}

TEST(UiLayoutTest, AnchorsPivotsAndScaleFollowTheParentRectangle) {
  PresentationFixture f;
  std::string panel = Widget("Panel", R"("anchorMin": [0.25, 0], "anchorMax": [0.75, 1], "sizeDelta": [0, -80])", "",
      "[" + Widget("TopRight", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50])") + ", " +
      Widget("Centre", R"("sizeDelta": [200, 100])") + ", " +
      Widget("Bottom", R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-20, 60])") + "]");
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + panel + "]}]"), "");
  Canvas* canvas = f.Get<Canvas>("Canvas");
  struct Case {
    const char* name;
    Vec2 lo, hi;  // canvas corners
  };
  // The canvas is 1920 by 1080. Panel spans a quarter to three quarters of the width, 480 to 1440,
  // and its height is 1080 - 80 = 1000, centred from 40 to 1040. TopRight hangs 10 inside that
  // corner, at (1430, 1030). Bottom is 960 - 20 = 940 wide and stands on the panel's lower edge.
  const Case cases[] = {
      {"Panel", {480, 40}, {1440, 1040}},
      {"TopRight", {1330, 980}, {1430, 1030}},
      {"Centre", {860, 490}, {1060, 590}},
      {"Bottom", {490, 40}, {1430, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetBox b = BoxOf(*canvas, c.name);
    Vec2 lo = b.toCanvas.Apply(b.min), hi = b.toCanvas.Apply(b.max);
    EXPECT_NEAR(lo.x, c.lo.x, 1e-2f);
    EXPECT_NEAR(lo.y, c.lo.y, 1e-2f);
    EXPECT_NEAR(hi.x, c.hi.x, 1e-2f);
    EXPECT_NEAR(hi.y, c.hi.y, 1e-2f);
  }
  // Scaling the panel scales its children about the panel's pivot.
  f.Find("Canvas/Panel")->transform().SetLocalScale({0.5f, 0.5f, 1});
  WidgetBox c = BoxOf(*canvas, "Centre");
  // The panel's pivot is its centre, (960, 540). At half scale the 200 by 100 widget reaches 50 to
  // each side of it and 25 up and down.
  EXPECT_NEAR(c.toCanvas.Apply(c.min).x, 960 - 50, 1e-2f);
  EXPECT_NEAR(c.toCanvas.Apply(c.max).y, 540 + 25, 1e-2f);
}

TEST(UiLayoutTest, TheReferenceCanvasScalesToTheScreen) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}]}])"), "");
  Canvas* canvas = f.Get<Canvas>("Canvas");
  struct Case {
    int w, h;
    float match, scale;
  };
  // At 3840 by 1080 the width ratio is 2 and the height ratio 1. A match of 0 takes the first and
  // 1 the second; halfway gives their geometric mean, the square root of 2, and not the average
  // 1.5.
  const Case cases[] = {{1920, 1080, 0.5f, 1}, {1280, 720, 0.5f, 2.0f / 3}, {3840, 1080, 0, 2}, {3840, 1080, 1, 1},
                        {3840, 1080, 0.5f, 1.41421f}};
  for (const Case& c : cases) {
    f.engine.screen = {c.w, c.h};
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // The canvas size is in reference units, so multiplied by the scale it must fill the screen's
    // width, whatever the match.
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.w), 1e-2f);
  }
}

class PointerTest : public ::testing::Test {
 protected:
  // Anchors default to the centre (960, 540), so Play lies around (560, 540), Mute around (960,
  // 540) and Volume from 1160 to 1560. The receiver logs each handler call, which is how the tests
  // see what the widgets did.
  void SetUp() override {
    // Two canvases: the dialog canvas is on top. Positions are at 1920×1080.
    std::string hud = "[" +
        Widget("Play", R"("anchoredPosition": [-400, 0], "sizeDelta": [200, 100])",
               R"({"type": "Button", "onClick": {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Ping"}})") + ", " +
        Widget("Mute", R"("anchoredPosition": [0, 0], "sizeDelta": [100, 100])",
               R"({"type": "Toggle", "onValueChanged": {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Flip", "arg": "self"}})") + ", " +
        Widget("Volume", R"("anchoredPosition": [400, 0], "sizeDelta": [400, 40])",
               R"({"type": "Slider", "maxValue": 10, "wholeNumbers": true, "onValueChanged": {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Slide", "arg": "self"}})") + ", " +
        R"({"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 100]}, {"type": "Text", "text": "Score"}]})" + "]";
    std::string dialog = "[" +
        Widget("Shade", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300])") + ", " +
        Widget("Close", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100])",
               R"({"type": "Button", "escapeKey": true, "onClick": {"target": {"ref": "Logic"}, "component": "UiTestReceiver", "handler": "Close", "arg": {"ref": "Dialog"}}})") + "]";
    ASSERT_EQ(f.LoadScene(R"([{"name": "Logic", "components": [{"type": "UiTestReceiver"}]},
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": )" + hud + R"(},
        {"name": "Dialog", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": )" + dialog + "}]"), "");
    logic = f.Get<UiTestReceiver>("Logic");
    f.Frames(1);
  }
  /// A tap at reference-canvas coordinates, on a 1280×720 screen.
  void Tap(Vec2 at, Vec2 releaseAt) {
    // The factor 2/3 turns reference positions into pixels of a 1280 by 720 screen, so a test must
    // set that size first. A frame follows each step so that press, move and release are handled
    // one after another.
    f.engine.input.PointerDown(0, at * (2.0f / 3));
    f.Frames(1);
    f.engine.input.PointerMove(0, releaseAt * (2.0f / 3));
    f.Frames(1);
    f.engine.input.PointerUp(0);
    f.Frames(1);
  }
  void Tap(Vec2 at) { Tap(at, at); }

  PresentationFixture f;
  UiTestReceiver* logic = nullptr;
};

TEST_F(PointerTest, PressReleasedOverTheSameButtonClicksIt) {
  f.engine.screen = {1280, 720};
  Tap({560, 540});
  Tap({560, 540}, {900, 900});  // slid off before release: no click
  f.Find("Hud/Play")->GetComponent<Button>()->interactable = false;
  Tap({560, 540});
  // Three taps, one call: the second was released elsewhere and the third met a button that was no
  // longer interactable.
  EXPECT_EQ(logic->calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(PointerTest, TogglesFlipAndSlidersFollowTheFinger) {
  f.engine.screen = {1280, 720};
  auto* mute = f.Find("Hud/Mute")->GetComponent<Toggle>();
  Tap({960, 540});
  EXPECT_TRUE(mute->isOn);
  // Puts the toggle back silently, so that the next line is a real change and is reported.
  mute->SetIsOnWithoutNotify(false);
  mute->SetIsOn(true);
  mute->SetIsOn(true);  // no change: no call
  // Drag from the slider's left end to three quarters along it.
  f.engine.input.PointerDown(0, Vec2{1160, 540} * (2.0f / 3));
  f.Frames(1);
  f.engine.input.PointerMove(0, Vec2{1460, 540} * (2.0f / 3));
  f.Frames(1);
  f.engine.input.PointerUp(0);
  f.Frames(1);
  // The finger ends 300 of 400 along the slider, which is 7.5 of 10 and rounds to 8. The press at
  // the left end adds no entry to the log.
  EXPECT_EQ(f.Find("Hud/Volume")->GetComponent<Slider>()->value, 8);
  EXPECT_EQ(logic->calls, (std::vector<std::string>{"Flip on", "Flip on", "Slide 8"}));
}

TEST_F(PointerTest, TheTopmostTouchTakingWidgetIsHitAndLabelsLetTouchesThrough) {
  UiSystem& ui = UiSystem::Of(f.engine);
  // Positions here are used without the 2/3 factor, since this test leaves the screen size alone.
  // The origin is the lower left corner, where Shade covers 300 by 300.
  EXPECT_EQ(ui.WidgetAt({150, 150})->name, "Shade") << "the dialog canvas lies over the HUD";
  EXPECT_EQ(ui.WidgetAt({1870, 1030})->name, "Close");
  EXPECT_EQ(ui.WidgetAt({960, 840}), nullptr) << "a label takes no touches";
  EXPECT_EQ(ui.WidgetAt({960, 700}), nullptr);

  f.engine.input.PointerDown(3, {960, 540});
  f.engine.input.PointerDown(4, {960, 700});
  // Which pointers lie over a widget is known only after a frame, whereas WidgetAt answers at
  // once.
  f.Frames(1);
  EXPECT_TRUE(f.engine.input.IsPointerOverWidget(3));
  EXPECT_FALSE(f.engine.input.IsPointerOverWidget(4));

  f.Find("Hud/Mute")->SetActive(false);
  EXPECT_EQ(ui.WidgetAt({960, 540}), nullptr);
  // The group sits on the dialog's root, yet it must also take Shade, a child, out of the hit
  // test.
  f.Find("Dialog")->AddComponent<AlphaGroup>()->alpha = 0;
  EXPECT_EQ(ui.WidgetAt({150, 150}), nullptr) << "a faded-out dialog takes no touches";
}

TEST_F(PointerTest, EscapeClicksTheVisibleEscapeButton) {
  UiSystem& ui = UiSystem::Of(f.engine);
  EXPECT_TRUE(ui.PressEscapeButton());
  EXPECT_EQ(logic->calls, (std::vector<std::string>{"Close Dialog"}));
  f.Find("Dialog")->SetActive(false);
  // With the dialog inactive no escape button is left to press; the false result says so, and no
  // handler runs.
  EXPECT_FALSE(ui.PressEscapeButton());
  EXPECT_EQ(logic->calls.size(), 1u);
}

// Click listeners hear of what the player clicks (a tap released over a widget, the
// Escape key), after the widget has acted, and no longer once their owner is gone.
TEST_F(PointerTest, ClickListenersHearThePlayersClicksWhileTheirOwnerLives) {
  f.engine.screen = {1280, 720};
  UiSystem& ui = UiSystem::Of(f.engine);
  std::vector<std::string> heard;
  auto owner = std::make_unique<Object>();
  ui.AddClickListener(*owner, [&](Selectable& s) {
    // The receiver's latest entry goes into the text, which proves the order: "Play after Ping"
    // can come about only if the button's handler ran before the listener.
    heard.push_back(s.gameObject().name + (logic->calls.empty() ? "" : " after " + logic->calls.back()));
  });
  Tap({560, 540});
  Tap({560, 540}, {900, 900});  // slid off: no click
  Tap({960, 540});
  ui.PressEscapeButton();
  EXPECT_EQ(heard, (std::vector<std::string>{"Play after Ping", "Mute after Flip on", "Close after Close Dialog"}));
  // The owner is destroyed without removing the listener first. The tap that follows lands on
  // Play, clear of the dialog's widgets, and must no longer reach it.
  owner.reset();
  f.Find("Dialog")->SetActive(true);
  Tap({560, 540});
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace vornik
