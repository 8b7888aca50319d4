// The desktop front-end, drawn offscreen with SDL's software renderer (no display):
// where the picture goes in a window and where a click lands in the game, the pointer
// and key events, labels and nine-slice images as drawn, the full-screen card, and
// the screenshot mode on the shipped game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VORNIK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNIK_LEAK_CHECKED 1
#endif
#endif
#ifdef VORNIK_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "core/launch.h"
#include "engine/render/presentation_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/headless/card_overlay.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/view_fit.h"
#include "platform/offscreen.h"

namespace vornik {
namespace {

using testing::PresentationFixture;
using testing::TempDir;
using testing::Offscreen;
using testing::Rgb;

// --- Where the picture goes, and where a click lands ----------------------------------

TEST(ViewFitTest, TheGameKeepsItsAspectCentredInAnyWindow) {
  struct Case {
    int w, h;
    SDL_Rect view;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},   // exact
      {1600, 700, {178, 0, 1244, 700}}, // wide: bars left and right
      {800, 800, {0, 175, 800, 450}},   // tall: bars above and below
      {1281, 720, {0, 0, 1280, 720}},   // a pixel too wide: no bar to speak of
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_Rect r = Letterbox(c.w, c.h);
    EXPECT_EQ(r.x, c.view.x);
    EXPECT_EQ(r.y, c.view.y);
    EXPECT_EQ(r.w, c.view.w);
    EXPECT_EQ(r.h, c.view.h);
  }
}

// A window wider than 16:9 widens the game's screen (up to 64:27) instead of showing
// bars; a narrower one keeps 16:9 with bars above and below.
TEST(ViewFitTest, AWideWindowWidensTheGameScreenUpToItsWidest) {
  struct Case {
    int w, h;
    int screenWidth;
    SDL_Rect view;
  } cases[] = {
      {1280, 720, 1920, {0, 0, 1280, 720}},    // 16:9
      {2400, 1080, 2400, {0, 0, 2400, 1080}},  // a 20:9 phone: all of it
      {1600, 700, 2469, {0, 0, 1600, 700}},    // 2.29:1
      {3840, 1080, 2560, {640, 0, 2560, 1080}},  // 32:9: widest screen, bars at the sides
      {800, 800, 1920, {0, 175, 800, 450}},    // narrower: 16:9 with bars above and below
      {0, 0, 1920, {0, 0, 0, 0}},              // a window not yet shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen s = GameScreenFor(c.w, c.h);
    EXPECT_EQ(s.height, 1080);
    EXPECT_EQ(s.width, c.screenWidth);
    SDL_Rect r = FitView(c.w, c.h, s);
    EXPECT_EQ(r.x, c.view.x);
    EXPECT_EQ(r.y, c.view.y);
    EXPECT_EQ(r.w, c.view.w);
    EXPECT_EQ(r.h, c.view.h);
  }
}

TEST(ViewFitTest, WindowPointsLandOnTheGameScreenThroughBarsAndHighDpi) {
  // A 800×350-point window on a screen of two pixels per point: 1600×700 pixels.
  ViewMap map;
  map.view = Letterbox(1600, 700);
  map.pixelsPerPoint = 2;
  struct Case {
    Vec2 window, game;
  };
  const Case cases[] = {
      {{89, 0}, {0, 1080}},        // top left corner of the picture
      {{89 + 311, 175}, {960, 540}},  // its centre
      {{89 + 622, 350}, {1920, 0}},   // bottom right
      {{0, 175}, {-274.7f, 540}},     // on the left bar: off the screen, still in line
  };
  for (const Case& c : cases) {
    Vec2 g = map.WindowToGame(c.window.x, c.window.y);
    EXPECT_NEAR(g.x, c.game.x, 2) << c.window.x;
    EXPECT_NEAR(g.y, c.game.y, 2) << c.window.y;
    SDL_FPoint back = map.GameToView(g);  // the same place, in drawable pixels
    EXPECT_NEAR(back.x, c.window.x * 2, 0.01f);
    EXPECT_NEAR(back.y, c.window.y * 2, 0.01f);
  }
}

// --- Pointer and key events -----------------------------------------------------------

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
  }
  return e;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
           "anchoredPosition": [100, -100], "sizeDelta": [120, 120]}, {"type": "Image"},
           {"type": "Button", "escapeKey": true}]}]}])"),
              "");
    f.Get<Button>("Canvas/Pause")->onClick.AddListener([this] { ++pauses; });
    ViewMap map;
    map.view = Letterbox(1600, 700);  // bars of 178 pixels left and right
    input.SetView(map, 1600, 700);
  }
  const Touch* Finger(int id) {
    for (const Touch& t : f.engine.input.touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }
  PresentationFixture f;
  SdlInput input{f.engine};
  int pauses = 0;
};

TEST_F(SdlInputTest, TheMouseIsFingerZeroInGamePixels) {
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 178 + 622, 350));
  f.Frames(1);
  ASSERT_NE(Finger(0), nullptr);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Began);
  EXPECT_NEAR(Finger(0)->position.x, 960, 2);
  EXPECT_NEAR(Finger(0)->position.y, 540, 2);
  input.Handle(Mouse(SDL_MOUSEMOTION, 178 + 622 + 311, 350));
  f.Frames(1);
  ASSERT_NE(Finger(0), nullptr);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Moved);
  EXPECT_NEAR(Finger(0)->deltaPosition.x, 480, 2);
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 178 + 622 + 311, 350));
  f.Frames(1);
  ASSERT_NE(Finger(0), nullptr);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Ended);
  // A motion without a held button is no touch.
  input.Handle(Mouse(SDL_MOUSEMOTION, 300, 300));
  f.Frames(1);
  EXPECT_EQ(f.engine.input.touchCount(), 0);
}

TEST_F(SdlInputTest, TheWheelPinchesTwoFingersApartAndLiftsThemWhenIdle) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  auto spread = [&] {
    const auto& t = f.engine.input.touches();
    return t.size() == 2 ? Vec2::Distance(t[0].position, t[1].position) : -1.0f;
  };
  input.Handle(wheel);
  input.BeginFrame(0.0);
  f.Frames(1);
  ASSERT_EQ(f.engine.input.touchCount(), 2);  // both down in one frame, not yet apart
  float before = spread();
  input.BeginFrame(1.0 / 60);
  f.Frames(1);
  EXPECT_GT(spread(), before + 10);  // the wheel up spreads them: zoom in
  input.BeginFrame(1.0);             // no wheel for a while: both lift
  f.Frames(1);
  for (const Touch& t : f.engine.input.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  f.Frames(1);
  EXPECT_EQ(f.engine.input.touchCount(), 0);
}

TEST_F(SdlInputTest, EscapeClicksTheEscapeButtonUnlessACardIsUp) {
  f.Frames(1);
  EXPECT_EQ(input.Handle(Key(SDLK_ESCAPE)), KeyRequest::Escape);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(input.Handle(Key(SDLK_F11)), KeyRequest::ToggleFullscreen);
  CardOverlay cards;
  input.SetSink(cards.input());
  EXPECT_EQ(input.Handle(Key(SDLK_ESCAPE)), KeyRequest::Escape);  // the runner closes the card
  EXPECT_EQ(pauses, 1);
}

// --- The card over the game -----------------------------------------------------------

TEST(CardOverlayTest, ACardTakesTheTouchesUntilItsCloseButtonIsTapped) {
  Input game;
  game.PointerDown(0, {500, 500});
  game.Poll();
  CardOverlay cards;
  int closed = 0;
  cards.Show({"Title", "Text", {}}, [&] { ++closed; }, game);
  ASSERT_TRUE(cards.showing());
  game.Poll();
  ASSERT_EQ(game.touchCount(), 1);
  EXPECT_EQ(game.GetTouch(0).phase, TouchPhase::Canceled);  // the held finger went to the card

  struct Step {
    const char* what;
    Vec2 down, up;
    int closedAfter;
  };
  const Step steps[] = {
      {"a tap elsewhere", {960, 540}, {960, 540}, 0},
      {"a press on close released away", CardOverlay::kCloseCentre, {900, 500}, 0},
      {"a press away released on close", {900, 500}, CardOverlay::kCloseCentre, 0},
      {"a tap on close", CardOverlay::kCloseCentre, CardOverlay::kCloseCentre, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    cards.input().PointerDown(3, s.down);
    cards.Update(1.0 / 60);
    EXPECT_EQ(cards.closePressed(), s.down == CardOverlay::kCloseCentre);
    cards.input().PointerMove(3, s.up);
    cards.input().PointerUp(3);
    cards.Update(1.0 / 60);
    cards.Update(1.0 / 60);
    EXPECT_EQ(closed, s.closedAfter);
  }
  EXPECT_FALSE(cards.showing());
  game.Poll();
  EXPECT_EQ(game.touchCount(), 0);  // nothing of it reached the game
}

TEST(CardOverlayTest, ASecondCardWaitsForTheFirstAndEscapeClosesEach) {
  Input game;
  CardOverlay cards;
  std::vector<std::string> closed;
  cards.Show({"One", "", {}}, [&] { closed.push_back("One"); }, game);
  cards.Show({"Two", "", {}}, [&] { closed.push_back("Two"); }, game);
  EXPECT_EQ(cards.card().title, "One");
  cards.Close();
  ASSERT_TRUE(cards.showing());
  EXPECT_EQ(cards.card().title, "Two");
  cards.Close();
  EXPECT_FALSE(cards.showing());
  EXPECT_EQ(closed, (std::vector<std::string>{"One", "Two"}));
}

TEST(CardOverlayTest, ACountdownCardIsWatchedOnceItsSecondsHaveRunOutAndNotWhenClosedBefore) {
  struct Case {
    const char* what;
    int closeAtFrame;  // frames of 1/60 s after the card came up
    int watched;
  };
  const Case cases[] = {{"closed after the countdown", 200, 1}, {"closed one frame early", 119, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input game;
    CardOverlay cards;
    int watched = 0, closed = 0;
    CardContent card{"Rewarded", "", {}};
    card.countdown = 2;
    card.watched = [&] { ++watched; };
    cards.Show(card, [&] { ++closed; }, game);
    EXPECT_EQ(cards.SecondsLeft(), 2);
    std::vector<int> shown;
    for (int f = 1; f <= c.closeAtFrame; ++f) {
      cards.Update(1.0 / 60);
      if (shown.empty() || shown.back() != cards.SecondsLeft()) shown.push_back(cards.SecondsLeft());
    }
    EXPECT_EQ(watched, c.watched) << "watched only at the countdown's end, and once";
    cards.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(watched, c.watched) << "closing never makes a card watched";
    if (c.watched) {
      EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    }
  }
}

TEST(CardOverlayTest, EscapeTapsTheCloseButtonAsAReplayableTouch) {
  Input game;
  std::vector<Input::RawEvent> seen;
  game.SetObserver([&](const Input::RawEvent& e) { seen.push_back(e); });
  CardOverlay cards;
  int closed = 0;
  cards.Show({"One", "", {}}, [&] { ++closed; }, game);
  seen.clear();  // the game's fingers cancelled as the card came up
  cards.TapClose();
  cards.Update(1.0 / 60);
  EXPECT_TRUE(cards.showing());
  EXPECT_TRUE(cards.closePressed());
  cards.Update(1.0 / 60);
  EXPECT_FALSE(cards.showing());
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(seen.size(), 2u) << "the tap and nothing of the card's own cancels";
  EXPECT_EQ(seen[0].kind, Input::RawEvent::Kind::Down);
  EXPECT_EQ(seen[0].position, CardOverlay::kCloseCentre);
  EXPECT_EQ(seen[1].kind, Input::RawEvent::Kind::Up);
  EXPECT_EQ(seen[1].fingerId, seen[0].fingerId);
}

TEST(CardOverlayTest, HexColoursAndTheirFallback) {
  struct Case {
    const char* text;
    Color want;
  };
  const Color fallback{0.5f, 0.5f, 0.5f, 1};
  const Case cases[] = {{"#ff0080", {1, 0, 128 / 255.0f, 1}}, {"#00ff0040", {0, 1, 0, 64 / 255.0f}},
                        {"ff0080", fallback},                {"#ff00", fallback},
                        {"#gg0000", fallback}};
  for (const Case& c : cases) {
    Color got = ParseHexColour(c.text, fallback);
    EXPECT_NEAR(got.r, c.want.r, 1e-4f) << c.text;
    EXPECT_NEAR(got.g, c.want.g, 1e-4f) << c.text;
    EXPECT_NEAR(got.b, c.want.b, 1e-4f) << c.text;
    EXPECT_NEAR(got.a, c.want.a, 1e-4f) << c.text;
  }
}

// --- What is drawn ----------------------------------------------------------------------

constexpr const char* kPanelSprite = R"({"sprites": {"panel": {"size": [64, 64], "pixelsPerUnit": 1,
    "border": [20, 20, 20, 20], "layers": [{"shape": "Rect", "at": [0.5, 0.5], "size": [1, 1],
    "fill": {"colors": ["#ff0000"]}}]}}})";

TEST(FramePresenterTest, NineSlicedImagesHaveNoSeamsAtFractionalSizes) {
  PresentationFixture f;
  f.content.Write("sprites/test.json", kPanelSprite);
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [13.3, 7.7],
         "sizeDelta": [601.3, 317.7]}, {"type": "Image", "sprite": "panel", "imageType": "Sliced"}]}]}])"),
            "");
  Offscreen out(1280, 720);  // two thirds of the canvas: every edge falls between pixels
  FramePresenter presenter(out.renderer, f.engine);
  EXPECT_EQ(presenter.Prepare(), "");
  f.Frames(1);
  presenter.Draw(out.Full());
  // The panel spans 400.9 × 211.8 pixels about (648.9, 354.9).
  int holes = 0;
  for (int y = 252; y <= 458; ++y)
    for (int x = 452; x <= 846; ++x) {
      Rgb p = out.At(x, y);
      if (p.r < 200 || p.g > 60) ++holes;
    }
  EXPECT_EQ(holes, 0);
}

// Plain rectangles that meet the screen's edges (the entry curtain's two halves) cover
// every pixel to the last column and row, also where the edges fall between pixels.
TEST(FramePresenterTest, PlainRectanglesToTheScreensEdgeCoverItsLastPixels) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Left", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
         "sizeDelta": [200, 0], "pivot": [0, 0.5]}, {"type": "Image", "color": [1, 0, 0, 1]}]},
      {"name": "Right", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1],
         "sizeDelta": [200, 0], "pivot": [1, 0.5]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]}])"),
            "");
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1600, 900}, std::pair{704, 396}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Offscreen out(w, h);
    FramePresenter presenter(out.renderer, f.engine);
    EXPECT_EQ(presenter.Prepare(), "");
    f.Frames(1);
    presenter.Draw(out.Full());
    int uncovered = 0;
    for (int y = 0; y < h; ++y)
      for (int x : {0, w / 2, w - 1}) uncovered += out.At(x, y).r < 250;
    for (int x = 0; x < w; ++x)
      for (int y : {0, h - 1}) uncovered += out.At(x, y).r < 250;
    EXPECT_EQ(uncovered, 0);
  }
}

TEST(FramePresenterTest, ATextTooLongForItsBoxShrinksIntoItAndAShortOneKeepsItsSize) {
  // White letters on black, each label alone in a frame of 1280×720 (two thirds of the
  // canvas): every lit pixel must lie inside the label's box.
  struct Case {
    const char* text;
    float w, h, fontSize;
    bool wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"Échauffement réussi !", 900, 110, 84, true, true},   // one line too wide: no wrap out of the box
      {"Nochmal", 220, 130, 48, true, true},                 // one word: never broken inside
      {"Weiterspielen und noch viel mehr", 300, 60, 40, false, true},
      {"Retry", 220, 130, 48, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PresentationFixture f;
    ASSERT_EQ(f.LoadScene(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "L", "components": [{"type": "RectTransform", "sizeDelta": [)") + std::to_string(c.w) + ", " +
                              std::to_string(c.h) + R"(]}, {"type": "Text", "text": ")" + c.text +
                              R"(", "fontSize": )" + std::to_string(c.fontSize) + R"(, "wrap": )" +
                              (c.wrap ? "true" : "false") + "}]}]}]"),
              "");
    Offscreen out(1280, 720);
    FramePresenter presenter(out.renderer, f.engine);
    presenter.Prepare();
    f.Frames(1);
    SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
    SDL_RenderClear(out.renderer);
    presenter.Draw(out.Full());
    const float k = 720.0f / 1080.0f;
    const float left = 640 - c.w * k / 2, right = 640 + c.w * k / 2, top = 360 - c.h * k / 2, bottom = 360 + c.h * k / 2;
    int outside = 0, top_lit = 720, bottom_lit = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        if (out.At(x, y).r < 100) continue;
        top_lit = std::min(top_lit, y), bottom_lit = std::max(bottom_lit, y);
        if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) ++outside;
      }
    EXPECT_EQ(outside, 0) << "pixels outside the box";
    ASSERT_GT(bottom_lit, top_lit) << "the text is drawn";
    // One line of letters at full size is lit over about 0.7 of the font size or more.
    const float litHeight = static_cast<float>(bottom_lit - top_lit);
    if (c.shrinks) EXPECT_LT(litHeight, c.fontSize * k * 0.95f);
    else EXPECT_GT(litHeight, c.fontSize * k * 0.65f);
  }
}

TEST(FramePresenterTest, LabelsShowTheirNewTextsAfterTheOldTexturesAreFreed) {
  // Drawn at a size that needs scaled copies of the texts. The textures of the new
  // texts may take the freed ones' addresses, and must not bring back old pictures.
  PresentationFixture f;
  std::string labels;
  for (int i = 0; i < 12; ++i)
    labels += std::string(i ? ", " : "") + R"({"name": "L)" + std::to_string(i) +
              R"(", "components": [{"type": "RectTransform", "anchoredPosition": [0, )" + std::to_string(i * 80 - 480) +
              R"(], "sizeDelta": [800, 80]}, {"type": "Text", "fontSize": 61}]})";
  ASSERT_EQ(f.LoadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + labels + "]}]"), "");
  Offscreen out(960, 540);
  FramePresenter presenter(out.renderer, f.engine);
  presenter.Prepare();
  auto show = [&](int base) {
    for (int i = 0; i < 12; ++i)
      f.Get<Text>("Canvas/L" + std::to_string(i))->text = base ? std::to_string(base + i) : "";
  };
  auto frames = [&](FramePresenter& p, int n) {
    for (int i = 0; i < n; ++i) {
      f.Frames(1);
      p.Draw(out.Full());
    }
  };
  for (int base : {1000, 0, 2000, 0, 3000}) {  // texts of one width in these digits
    show(base);
    frames(presenter, base ? 3 : 1);
  }
  std::vector<Uint32> shown = out.Pixels();

  FramePresenter fresh(out.renderer, f.engine);
  fresh.Prepare();
  frames(fresh, 3);
  EXPECT_TRUE(shown == out.Pixels()) << "a label still shows an old text";
}

TEST(FramePresenterTest, ACardCoversTheGameWithItsColourAndACloseButton) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene("[]"), "");
  Offscreen out(960, 540);
  FramePresenter presenter(out.renderer, f.engine);
  presenter.Prepare();
  CardOverlay cards;
  cards.Show({"Season 2", "New towers.", ParseHexColour("#1d3557", {})}, [] {}, f.engine.input);
  f.Frames(1);
  presenter.Draw(out.Full());
  presenter.DrawCard(cards, out.Full());
  // The page in the card's blue (lighter above, deeper below), everywhere but the words.
  for (Vec2 p : {Vec2{40, 270}, Vec2{920, 300}, Vec2{480, 520}}) {
    Rgb c = out.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(c.b, c.r + 15) << p.x << "," << p.y;
    EXPECT_GT(c.b, 40) << p.x << "," << p.y;
  }
  // The title and the text in light letters, from the very first frame (the text is
  // drawn scaled, without a ready copy of its size yet).
  auto light = [&](int y) {
    int n = 0;
    for (int x = 200; x < 760; ++x) {
      Rgb c = out.At(x, y);
      n += c.r > 200 && c.g > 200 && c.b > 200;
    }
    return n;
  };
  EXPECT_GT(light(220), 20);
  EXPECT_GT(light(320), 10);
  // The close button at the top right: a light disc with a dark cross.
  Rgb disc = out.At(912, 68), cross = out.At(912, 48);
  EXPECT_GT(disc.r + disc.g + disc.b, 3 * 200);
  EXPECT_LT(cross.r + cross.g + cross.b, 3 * 90);
}

// The card's corner mark is the text it is given (the game gives it in the player's
// language), and a card given none shows none.
TEST(FramePresenterTest, ACardsCornerMarkIsTheTextItIsGiven) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene("[]"), "");
  for (const char* badge : {"Anzeige", ""}) {
    SCOPED_TRACE(badge);
    Offscreen out(960, 540);
    FramePresenter presenter(out.renderer, f.engine);
    presenter.Prepare();
    CardOverlay cards;
    cards.Show({"Staffel 2", "Neue T\u00fcrme.", ParseHexColour("#1d3557", {}), badge}, [] {}, f.engine.input);
    f.Frames(1);
    presenter.Draw(out.Full());
    presenter.DrawCard(cards, out.Full());
    int light = 0;
    for (int y = 12; y < 30; ++y)
      for (int x = 10; x < 140; ++x) {
        Rgb c = out.At(x, y);
        light += c.r > 140 && c.g > 140 && c.b > 140;
      }
    if (*badge) EXPECT_GT(light, 10);
    else EXPECT_EQ(light, 0);
  }
}

// A content error of a live reload: light words on a dark band over the top of the
// game, which shows on below it.
TEST(FramePresenterTest, ANoticeShowsOverTheTopOfTheGame) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene("[]"), "");
  Offscreen out(960, 540);
  FramePresenter presenter(out.renderer, f.engine);
  presenter.Prepare();
  f.Frames(1);
  presenter.Draw(out.Full());
  const std::vector<Uint32> game = out.Pixels();
  presenter.DrawNotice("content/scenes/level_1_0.json: /objects/3/transform: expected an object", out.Full());
  int light = 0, dark = 0;
  for (int x = 0; x < 960; x += 2)
    for (int y = 0; y < 220; y += 2) {
      Rgb c = out.At(x, y);
      light += c.r > 200 && c.g > 180;
      dark += c.r + c.g + c.b < 3 * 60;
    }
  EXPECT_GT(light, 150) << "the words";
  EXPECT_GT(dark, 960 / 2 * 220 / 2 / 2) << "the band";
  const std::vector<Uint32> after = out.Pixels();
  EXPECT_TRUE(std::equal(game.begin() + 300 * 960, game.end(), after.begin() + 300 * 960)) << "the game below";
}

// The game's notice to the player (a save that failed): one light line on a dark band
// along the bottom; the game above it stays as it was.
TEST(FramePresenterTest, TheGamesNoticeShowsAlongTheBottom) {
  PresentationFixture f;
  ASSERT_EQ(f.LoadScene("[]"), "");
  Offscreen out(960, 540);
  FramePresenter presenter(out.renderer, f.engine);
  presenter.Prepare();
  f.Frames(1);
  presenter.Draw(out.Full());
  const std::vector<Uint32> game = out.Pixels();
  presenter.DrawGameNotice("Your progress could not be saved.", out.Full());
  int light = 0, dark = 0;
  for (int x = 0; x < 960; x += 2)
    for (int y = 492; y < 540; y += 2) {
      Rgb c = out.At(x, y);
      light += c.r > 200 && c.g > 200 && c.b > 200;
      dark += c.r + c.g + c.b < 3 * 60;
    }
  EXPECT_GT(light, 40) << "the words";
  EXPECT_GT(dark, 960 / 2 * 48 / 2 / 2) << "the band";
  const std::vector<Uint32> after = out.Pixels();
  EXPECT_TRUE(std::equal(game.begin(), game.begin() + 480 * 960, after.begin())) << "the game above";
  presenter.DrawGameNotice("", out.Full());
  EXPECT_EQ(out.Pixels(), after) << "no notice, nothing drawn";
}

// --- The screenshot mode on the shipped game --------------------------------------------

TEST(ScreenshotTest, TheFirstLevelShowsSkyGroundAndTheScore) {
  TempDir dir;
  Engine engine;
  engine.logToStderr = false;
  engine.application.dataDirectoryOverride = dir.str();
  LaunchPoint start;
  start.level = {1, 0};
  LaunchGame(engine, VORNIK_SOURCE_CONTENT, start);
  SdlRunOptions o;
  o.screenshotFile = (dir.path() / "shot.png").string();
  o.bakedDir = VORNIK_BINARY_DIR "/baked";
  o.seconds = 4;
  o.width = 480;
  o.height = 270;
  ASSERT_EQ(RunScreenshot(engine, o), 0);
  SDL_Surface* png = IMG_Load(o.screenshotFile.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 480);
  EXPECT_EQ(png->h, 270);
  Rgb sky = Offscreen::Read(png, 240, 20), ground = Offscreen::Read(png, 240, 265);
  EXPECT_GT(sky.b, sky.r + 40);     // blue above
  EXPECT_GT(ground.r, ground.b);    // earth below
  int white = 0;                    // the score's letters at the top right
  for (int y = 5; y < 30; ++y)
    for (int x = 380; x < 475; ++x) {
      Rgb c = Offscreen::Read(png, x, y);
      white += c.r > 235 && c.g > 235 && c.b > 235;
    }
  EXPECT_GT(white, 30);
  SDL_FreeSurface(png);
}

// --- A window run ------------------------------------------------------------------------

TEST(WindowTest, AFrameLimitEndsAWindowRun) {
  // SDL's offscreen video driver stands in for a display, its dummy audio for a device.
  // Drawn by SDL's software renderer into a plain surface: GL on the offscreen driver
  // (for an accelerated renderer, or the window's surface as a texture) is the system's
  // GL in software, Mesa's llvmpipe, which compiles its shaders for a minute under the
  // sanitizers and leaves a thread per core running at exit, where the leak checker
  // must stop them all.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  TempDir dir;
  Engine engine;
  engine.logToStderr = false;
  engine.application.dataDirectoryOverride = dir.str();
  LaunchPoint start;
  start.level = {1, 0};
  LaunchGame(engine, VORNIK_SOURCE_CONTENT, start);
  SdlRunOptions o;
  o.frames = 12;
  o.seconds = 30;  // a run that ignored the frame limit would end here
  o.bakedDir = VORNIK_BINARY_DIR "/baked";
  o.width = 480;
  o.height = 270;
#ifdef VORNIK_LEAK_CHECKED
  // The system modules SDL loads for a window and unloads again (session bus, input
  // devices) keep allocations of their own, which the leak checker cannot name.
  __lsan_disable();
#endif
  EXPECT_EQ(RunWindow(engine, o), 0);
#ifdef VORNIK_LEAK_CHECKED
  __lsan_enable();
#endif
  EXPECT_EQ(engine.time.frameCount(), 12);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// The font table refuses keys it does not know, as every content file does, and a
// value of the wrong kind is a problem named by its path, not a crash.
TEST(TextRendererTest, TheFontTableNamesUnknownKeysAndWrongValuesByPath) {
  TempDir content;
  content.Write("fonts/fonts.json", R"({"// what": "a comment", "fnts": {},
    "fonts": {"default": {"family": "DejaVu Sans", "style": "Bold"}, "title": {"family": 7, "sytle": "Bold"}}})");
  Offscreen out(16, 16);
  std::string problems;
  {
    TextRenderer text(out.renderer);
    problems = text.LoadFonts(content.str());
  }
  const std::string file = content.str() + "/fonts/fonts.json: ";
  EXPECT_NE(problems.find(file + "/fnts: unknown key (expected fonts)"), std::string::npos) << problems;
  EXPECT_NE(problems.find(file + "/fonts/title/sytle: unknown key (expected family, style or file)"), std::string::npos)
      << problems;
  EXPECT_EQ(problems.find("// what"), std::string::npos) << "comments are keys too: " << problems;
}

}  // namespace
}  // namespace vornik
