// The tutorials' texts, in every shipped language, fit the labels that show them at
// nearly their authored size: a translation that outgrows its box fails here instead of
// turning into small print on the screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/idea.h"
#include "platform/sdl/text_renderer.h"

namespace vornik {
namespace {

using Json = nlohmann::json;

Json ReadContent(const std::string& file) {
  std::ifstream in(std::string(VORNIK_SOURCE_CONTENT) + "/" + file);
  return Json::parse(in);
}

const Json kNone = Json::array();

/// The array `field` of `node`, or an empty one (never a temporary: callers keep
/// pointers into it).
const Json& ArrayOf(const Json& node, const char* field) {
  auto it = node.find(field);
  return it == node.end() ? kNone : *it;
}

/// The object at `path` ("A/B") below the template's root, or null.
const Json* Child(const Json& root, const std::string& path) {
  const Json* node = &root;
  std::stringstream parts(path);
  for (std::string name; std::getline(parts, name, '/');) {
    const Json* next = nullptr;
    for (const Json& c : ArrayOf(*node, "children"))
      if (c.value("name", "") == name) next = &c;
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

const Json* ComponentOf(const Json& object, const std::string& type) {
  for (const Json& c : ArrayOf(object, "components"))
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

/// The size of the object at `path` on the 1920×1080 reference canvas: its own size, or
/// a share of its parent's where its anchors stretch it (the root fills the canvas).
std::pair<float, float> BoxSize(const Json& root, const std::string& path) {
  const Json* object = Child(root, path);
  const Json* box = object ? ComponentOf(*object, "RectTransform") : nullptr;
  if (path.empty() || !box) return {1920, 1080};
  const Json mid = Json::array({0.5, 0.5});
  const Json lo = box->value("anchorMin", mid), hi = box->value("anchorMax", mid);
  const Json delta = box->value("sizeDelta", Json::array({100, 100}));
  std::pair<float, float> parent{0, 0};
  if (lo != hi) {
    const size_t slash = path.rfind('/');
    parent = BoxSize(root, slash == std::string::npos ? "" : path.substr(0, slash));
  }
  return {parent.first * (hi[0].get<float>() - lo[0].get<float>()) + delta[0].get<float>(),
          parent.second * (hi[1].get<float>() - lo[1].get<float>()) + delta[1].get<float>()};
}

/// A text as one label shows it: the language key, the label's path in its template,
/// and what the code adds after the text.
struct Shown {
  std::string tutorial;
  std::string key;
  std::string label;
  std::string suffix;
};

/// Every label of the template that names its own key (LocalizedText), appended to `out`.
void LocalizedLabels(const std::string& tutorial, const Json& node, const std::string& path, std::vector<Shown>& out) {
  for (const Json& c : ArrayOf(node, "children")) {
    const std::string here = path.empty() ? c.value("name", "") : path + "/" + c.value("name", "");
    if (const Json* localized = ComponentOf(c, "LocalizedText")) out.push_back({tutorial, localized->at("key"), here, ""});
    LocalizedLabels(tutorial, c, here, out);
  }
}

TEST(TutorialTexts, EveryLanguageFitsTheTutorialsLabels) {
  SDL_Init(0);
  if (!TTF_WasInit()) TTF_Init();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    TextRenderer text(renderer);
    ASSERT_EQ(text.LoadFonts(VORNIK_SOURCE_CONTENT), "");
    std::map<std::string, Json> tutorials = {
        {"GuidedTutorial", ReadContent("templates/tutorial/GuidedTutorial.json")},
        {"FirstLevelTutorial", ReadContent("templates/tutorial/FirstLevelTutorial.json")}};
    // The texts the code sets, each with the label it goes to.
    std::vector<Shown> shown = {
        {"GuidedTutorial", "TUTORIAL_H_TAP_TEXT", "FullMask/TapText", ""},
        {"GuidedTutorial", "TUTORIAL_H_WELCOME_TEXT", "WelcomeText", ""},
        {"GuidedTutorial", "TUTORIAL_H_SLIDER_TEXT", "SliderText", ""},
        {"GuidedTutorial", "TUTORAL_H_TOGGLE_TEXT", "ToggleText", ""},
        {"GuidedTutorial", "TUTORIAL_H_INFORMDEFAULTS_TEXT", "SetDefaultsText", ""},
        {"GuidedTutorial", "TUTORIAL_STEP1_TEXT", "TutorText", ""},
        {"GuidedTutorial", "TUTORIAL_STEP2_TEXT", "TutorText", ""},
        {"GuidedTutorial", "TUTORIAL_STEPPOINTS_TEXT", "TutorText", ""},
        {"GuidedTutorial", "TUTORIAL_STEP3_TEXT", "TutorText", ""},
        {"GuidedTutorial", "TUTORIAL_STEP4_TEXT", "TutorText", ""},
    };
    for (const char* key : {"TUTOR1_AIM_TEXT", "TUTOR1_AIM_TOUCH_TEXT", "TUTOR1_SHOOT_TEXT", "TUTOR1_SHOOT_TOUCH_TEXT",
                            "TUTOR1_SWIPE_TEXT", "TUTOR1_PINCH_TEXT", "TUTOR1_MICSENS_TEXT", "TUTOR1_PRESS_TEXT",
                            "TUTOR1_COMPLETE_TEXT"})
      shown.push_back({"FirstLevelTutorial", key, "Instruction", ""});
    for (const auto& [name, tutorial] : tutorials) LocalizedLabels(name, tutorial, "", shown);
    // The idea cards of the levels: every idea's line and the heading in the card.
    tutorials.emplace("LevelUI", ReadContent("templates/LevelUI.json"));
    for (Idea idea : kIdeas) shown.push_back({"LevelUI", IdeaTextKey(idea), "IdeaCard/Box/Line", ""});
    shown.push_back({"LevelUI", "IDEA_HEADER", "IdeaCard/Box/Header", ""});
    shown.push_back({"LevelUI", "TUTORIAL_H_TAP_TEXT", "IdeaCard/Box/Hint", ""});

    for (const char* lang : {"en", "de", "fr"}) {
      const Json texts = ReadContent(std::string("lang/") + lang + ".json");
      for (const Shown& s : shown) {
        SCOPED_TRACE(std::string(lang) + " " + s.tutorial + "/" + s.label + " " + s.key);
        ASSERT_TRUE(texts.contains(s.key));
        const Json* label = Child(tutorials.at(s.tutorial), s.label);
        ASSERT_TRUE(label);
        const Json* t = ComponentOf(*label, "Text");
        ASSERT_TRUE(t);
        const auto [w, h] = BoxSize(tutorials.at(s.tutorial), s.label);
        const float px = t->at("fontSize").get<float>();
        const std::string shownText = texts[s.key].get<std::string>() + s.suffix;
        const float fit = text.FitPixelSize(t->value("font", "default"), shownText, px, t->value("wrap", true), w, h);
        EXPECT_GE(fit, 0.85f * px) << shownText;
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace vornik
