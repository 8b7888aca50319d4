// Every word a player reads comes from the language files: each scene of the build
// list is played for a while in German and in French (with taps, so that menus open
// and tutorials move on) and then shown with every object active, and every label on
// screen must be a text of that language, or one followed by the numbers code writes
// after it, or hold no letter at all. The house cards are read the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/launch.h"
#include "core/locale/language_template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "platform/headless/headless_runner.h"
#include "services/ads/offline_ad_sdk.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

using Json = nlohmann::ordered_json;

Json ContentFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(VORNIK_SOURCE_CONTENT) / relative);
  return Json::parse(in);
}

/// The texts of one language as a label may show them.
class LanguageTexts {
 public:
  explicit LanguageTexts(const std::string& lang) : texts_(ContentFile("lang/" + lang + ".json")) {
    for (const auto& [key, text] : texts_.items())
      if (text.is_string() && !text.get<std::string>().empty()) all_.insert(text.get<std::string>());
    // A text with a count in it ("{count} enemies are still standing.") reads with any number there.
    for (const std::string& t : all_) {
      const size_t at = t.find("{count}");
      if (at == std::string::npos) continue;
      counted_.emplace_back(Quote(t.substr(0, at)) + "[0-9]+" + Quote(t.substr(at + 7)));
    }
  }
  const Json& file() const { return texts_; }

  /// A text of the language; or one followed by numbers ("Punkte: 250", "LEVEL 3/24",
  /// "Level 1-4"); or no letter at all ("0 / 24", "48%", "⚙").
  bool Reads(const std::string& shown) const {
    if (std::none_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; }) ||
        Signs(shown))
      return true;
    for (const std::string& t : all_) {
      if (shown.rfind(t, 0) != 0) continue;
      if (shown.substr(t.size()).find_first_not_of("0123456789-/ ") == std::string::npos) return true;
    }
    for (const std::regex& r : counted_)
      if (std::regex_match(shown, r)) return true;
    return false;
  }

 private:
  static std::string Quote(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
      out += c;
    }
    return out;
  }
  /// Signs drawn as text (the gear, the note, the cross): no word of any language.
  static bool Signs(const std::string& shown) {
    for (const char* sign : {"\u2699", "\u266a", "\u2715"}) {
      const std::string s = sign;
      if (shown == s) return true;
    }
    return false;
  }

  Json texts_;
  std::set<std::string> all_;
  std::vector<std::regex> counted_;
};

class EveryWordTest : public ::testing::Test {
 protected:
  void Launch(const LaunchPoint& start, const std::string& lang) {
    runner.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = dataDir.str();
    engine->application.languageOverride = lang;
    LaunchGame(*engine, VORNIK_SOURCE_CONTENT, start);
    runner = std::make_unique<HeadlessRunner>(*engine);
  }
  /// Every label drawn now that does not read in the language, with its object's path.
  std::vector<std::string> Foreign(const LanguageTexts& texts) const {
    std::vector<std::string> out;
    for (const auto& o : engine->world.objects()) {
      const Text* t = o->GetComponent<Text>();
      if (!t || !t->enabled() || !o->activeInHierarchy() || t->text.empty() || texts.Reads(t->text)) continue;
      std::string path = o->name;
      for (Transform* p = o->transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
      out.push_back(path + " shows \"" + t->text + "\"");
    }
    return out;
  }
  void ShowEverything() {
    std::function<void(GameObject&)> show = [&](GameObject& o) {
      o.SetActive(true);
      for (Transform* child : o.transform().children()) show(child->gameObject());
    };
    std::vector<GameObject*> roots;
    for (const auto& o : engine->world.objects())
      if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* root : roots) show(*root);
  }

  testing::TempDir dataDir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(EveryWordTest, EveryScenePlayedAndShownInGermanAndFrenchHasNoOtherWord) {
  const size_t scenes = ContentFile("build.json")["scenes"].size();
  for (const char* lang : {"de", "fr"}) {
    const LanguageTexts texts(lang);
    for (size_t scene = 0; scene < scenes; ++scene) {
      SCOPED_TRACE(std::string(lang) + " scene " + std::to_string(scene));
      Launch({static_cast<int>(scene), std::nullopt}, lang);
      // Played: 40 s with a tap every 1.5 s, so that tutorials move on and texts that
      // code writes (instructions, scores, results) appear; a label is read every
      // quarter second. A tap may well lead to another scene: that one is read too.
      std::set<std::string> seen;
      for (int frame = 1; frame <= 60 * 40; ++frame) {
        if (frame % 90 == 0) engine->input.PointerDown(0, {960, 540});
        if (frame % 90 == 1) engine->input.PointerUp(0);
        runner->Step();
        if (frame % 15 == 0)
          for (const std::string& f : Foreign(texts)) seen.insert(f);
      }
      // Then every object of the scene at once: panels nobody opened, hidden hints.
      ShowEverything();
      runner->Step();
      runner->Step();
      for (const std::string& f : Foreign(texts)) seen.insert(f);
      for (const std::string& f : seen) ADD_FAILURE() << f;
    }
  }
}

TEST_F(EveryWordTest, TheHouseCardsReadInEveryLanguage) {
  const std::vector<HouseCard> cards = LoadHouseCards(VORNIK_SOURCE_CONTENT);
  ASSERT_FALSE(cards.empty());
  // The texts of a card are keys of the language files; a card shows them in the
  // loaded language, never the key.
  for (const char* lang : {"en", "de", "fr"}) {
    SCOPED_TRACE(lang);
    const LanguageTexts texts(lang);
    LanguageTemplate language;
    for (const auto& [key, text] : texts.file().items())
      if (text.is_string()) language.texts[key] = text.get<std::string>();
    for (const HouseCard& card : cards) {
      SCOPED_TRACE(card.title);
      ASSERT_TRUE(texts.file().contains(card.title));
      ASSERT_TRUE(texts.file().contains(card.text));
      const HouseCard shown = CardInLanguage(card, language);
      EXPECT_EQ(shown.title, texts.file()[card.title].get<std::string>());
      EXPECT_EQ(shown.text, texts.file()[card.text].get<std::string>());
      EXPECT_EQ(shown.colour, card.colour);
    }
  }
  // The card the game falls back on when its file is unreadable speaks the language too.
  LanguageTemplate german;
  const Json germanFile = ContentFile("lang/de.json");
  for (const auto& [key, text] : germanFile.items())
    if (text.is_string()) german.texts[key] = text.get<std::string>();
  OfflineAdSdk sdk([](std::function<void()> f) { f(); }, {});
  HouseCard fallback;
  sdk.presenter = [&](const HouseCard& c, std::function<void()>, std::function<void()>) { fallback = c; };
  sdk.Present("interstitial", nullptr, [] {});
  EXPECT_EQ(CardInLanguage(fallback, german).title, "Vornik");
  EXPECT_EQ(CardInLanguage(fallback, german).text, "Danke f\u00fcrs Spielen!");
}

}  // namespace
}  // namespace vornik
