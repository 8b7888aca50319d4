// The idea cards of the shipped season: the level that first brings an idea shows its
// card after the entry to a player who has not seen it, the turn waits for a tap that
// never fires, and the card shows once per player; a play script names the ideas it
// was made with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/idea.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "level/idea_card.h"
#include "level/level_manager.h"
#include "platform/headless/input_script.h"
#include "support/temp_dir.h"
#include "app/recorder/play_ideas.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kContent = VORNIK_SOURCE_CONTENT;

/// A launch of a shipped level on a data folder, every frame 1/60 s.
struct LevelRun {
  LevelRun(const testing::TempDir& data, std::pair<int, int> level, const std::string& script = "") {
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->trace.AddListener([this](const Json& e) { events.push_back(e); });
    LaunchPoint start;
    start.level = level;
    LaunchGame(*engine, kContent.string(), start);
    if (!script.empty()) IntroduceIdeasOf(InputScript::Parse(script, "play.input"));
    level_ = engine->world.FindWithTag("LevelManager")->GetComponent<LevelManager>();
  }
  ~LevelRun() { engine.reset(); }  // before `events`: its teardown may still trace

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
  }
  /// Runs until `done` or `limit` frames.
  bool Until(const std::function<bool()>& done, int limit = 60 * 10) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  /// A tap as a script's "tap" gives it: down in one frame, up in the next.
  void Tap(Vec2 at = {960, 540}) {
    engine->input.PointerDown(0, at);
    Frames(1);
    engine->input.PointerUp(0);
    Frames(1);
  }
  std::vector<Json> Named(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  LevelManager& level() const { return *level_; }
  IdeaCard& card() const { return *level_->ideaCard; }

  std::vector<Json> events;
  std::unique_ptr<Engine> engine;

 private:
  LevelManager* level_ = nullptr;
};

struct FirstLevelOfAnIdea {
  std::pair<int, int> level;
  const char* idea;
  const char* line;  // a word of its English line
};

class IdeaCardTest : public ::testing::TestWithParam<FirstLevelOfAnIdea> {};

// A fresh profile: the card comes up at the end of the entry with its picture and its
// line, traced once; the turn waits under it; the tap that closes it neither fires nor
// charges, and the turn begins after it as after any entry. A later launch on the same
// profile goes straight to the turn.
TEST_P(IdeaCardTest, AFreshProfileSeesTheCardOnceAndItsTapNeverFires) {
  const FirstLevelOfAnIdea c = GetParam();
  testing::TempDir data;
  {
    LevelRun run(data, c.level);
    run.Frames(100);
    run.engine->input.PointerDown(0, {400, 300});  // a finger down during the entry
    ASSERT_TRUE(run.Until([&] { return !run.Named("idea").empty(); }));
    const std::vector<Json> ideas = run.Named("idea");
    ASSERT_EQ(ideas.size(), 1u);
    EXPECT_EQ(ideas[0]["name"], c.idea);
    EXPECT_EQ(ideas[0]["frame"].get<long long>(), 121) << "right after the 2 s entry";
    EXPECT_TRUE(run.card().IsUp());
    EXPECT_EQ(IdeaName(run.card().shown()), c.idea);
    EXPECT_NE(run.card().line->text.find(c.line), std::string::npos) << run.card().line->text;
    int pictures = 0;
    for (const auto& o : run.engine->world.objects())
      if (o->name.rfind("Card ", 0) == 0 && o->transform().parent() &&
          o->transform().parent()->gameObject().name == "Picture")
        pictures += o->activeSelf();
    EXPECT_EQ(pictures, 1) << "the idea's own picture, alone";

    // Long after the camera's return the turn still waits for the card, and the finger
    // that was already down when it came up does not close it.
    run.Frames(3 * 60);
    EXPECT_EQ(run.level().gameState(), GameState::CamFocus);
    EXPECT_TRUE(run.Named("fire").empty());
    run.engine->input.PointerUp(0);
    run.Frames(2);
    EXPECT_TRUE(run.card().IsUp());

    const size_t shotsBefore = run.Named("shots").size();
    run.Tap();
    EXPECT_FALSE(run.card().IsUp());
    run.Frames(90);
    EXPECT_TRUE(run.Named("fire").empty()) << "the card's tap fired";
    EXPECT_EQ(run.level().gameState(), GameState::Charged) << "the turn begins after the card";
    EXPECT_EQ(run.Named("shots").size(), shotsBefore + 1) << "only the automatic charge used a marker";
    EXPECT_TRUE(GameManager::Instance()->GameDataManager->IdeaSeen(*IdeaNamed(c.idea)));
  }
  EXPECT_NE(testing::ReadText(data / "preferences.txt").find("ideasSeen int "), std::string::npos);

  LevelRun again(data, c.level);
  ASSERT_TRUE(again.Until([&] { return again.level().gameState() == GameState::Charged; }));
  EXPECT_TRUE(again.Named("idea").empty());
  EXPECT_FALSE(again.card().IsUp());
  EXPECT_EQ(again.Named("state")[2]["frame"].get<long long>(), 151) << "Awaiting after the usual entry";
}

INSTANTIATE_TEST_SUITE_P(Season1, IdeaCardTest,
                         ::testing::Values(FirstLevelOfAnIdea{{1, 1}, "glass", "Glass"},
                                           FirstLevelOfAnIdea{{1, 4}, "tnt", "TNT"},
                                           FirstLevelOfAnIdea{{1, 8}, "hotair", "hot air"}),
                         [](const auto& info) { return std::string(info.param.idea); });

// A pause under the card (its tap lands on the card, not on the pause button beneath
// it) and the Escape key's pause both leave the turn waiting until the game resumes.
TEST(IdeaCard, APauseWhileTheCardIsUpHoldsTheTurnUntilResumed) {
  testing::TempDir data;
  LevelRun run(data, {1, 1});
  ASSERT_TRUE(run.Until([&] { return run.card().IsUp(); }));
  run.Frames(60);
  run.level().PauseGame();
  run.Tap();
  EXPECT_FALSE(run.card().IsUp());
  run.Frames(60);
  EXPECT_EQ(run.level().gameState(), GameState::Paused);
  run.level().ResumeGame();
  run.Frames(2);
  EXPECT_EQ(run.level().gameState(), GameState::Charged);
  EXPECT_TRUE(run.Named("fire").empty());
}

// A play script's "ideas" line stands for the profile's own flags in that run: "all"
// keeps a fresh profile's card away, "none" brings back a card the profile has seen,
// and the store never loses a flag through it.
TEST(IdeaCard, APlayScriptNamesTheIdeasItBeganWith) {
  testing::TempDir fresh, seen;
  {
    LevelRun run(fresh, {1, 4}, "ideas all\n");
    ASSERT_TRUE(run.Until([&] { return run.level().gameState() == GameState::Charged; }));
    EXPECT_TRUE(run.Named("idea").empty());
  }
  seen.Write("preferences.txt", "vornik-preferences 1\nideasSeen int " + std::to_string(IdeaBit(Idea::Tnt)) + "\n");
  {
    LevelRun run(seen, {1, 4}, "ideas glass\n");
    ASSERT_TRUE(run.Until([&] { return !run.Named("idea").empty(); }));
    EXPECT_EQ(run.Named("idea")[0]["name"], "tnt");
    EXPECT_EQ(IdeaWords(GameManager::Instance()->GameDataManager->IdeasSeenThisRun()), "glass tnt");
  }
  EXPECT_NE(testing::ReadText(seen / "preferences.txt")
                .find("ideasSeen int " + std::to_string(IdeaBit(Idea::Tnt)) + "\n"),
            std::string::npos);

  for (const char* bad : {"ideas\n", "ideas all\nideas none\n"})
    EXPECT_THROW(InputScript::Parse(bad, "play.input"), InputScriptError) << bad;
  testing::TempDir other;
  try {
    LevelRun run(other, {1, 4}, "seed 3\nideas glass rocks\n");
    ADD_FAILURE() << "an unknown idea was taken";
  } catch (const InputScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("play.input:2: \"rocks\" is no idea"), std::string::npos) << e.what();
  }
}

/// The idea a piece template brings, or None.
Idea IdeaOfTemplate(const std::string& name) {
  if (name == "GlassPane") return Idea::Glass;
  if (name == "StoneBlock" || name == "StoneSlab") return Idea::Stone;
  if (name == "TntBox") return Idea::Tnt;
  if (name == "FireworksBox") return Idea::Fireworks;
  if (name == "HingedBoom") return Idea::Boom;
  if (name == "BridgeDeck" || name == "BridgeBreakZone") return Idea::Bridge;
  if (name == "HotAirZone") return Idea::HotAir;
  return Idea::None;
}

void TemplatesIn(const Json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (node.contains("template") && node["template"].is_string()) out.insert(node["template"].get<std::string>());
    for (const auto& [key, value] : node.items()) TemplatesIn(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) TemplatesIn(value, out);
  }
}

// Every idea is introduced once, on the first level of season 1 whose scene holds its
// pieces, leaving out the levels that run a tutorial (the lesson is on screen there);
// and every language explains every idea.
TEST(IdeaCard, EachIdeaIsNamedByTheFirstLevelThatBringsItOutsideTheTutorials) {
  const Json build = Json::parse(testing::ReadText(kContent / "build.json"));
  const Json menu = Json::parse(testing::ReadText(kContent / "scenes/menu.json"));
  // Season 1's levels in the level select's order, as build indices.
  std::vector<int> season;
  std::function<void(const Json&)> find = [&](const Json& node) {
    if (node.is_object()) {
      if (node.contains("seasons") && node["seasons"].is_array() && node["seasons"].size() > 1) {
        for (const auto& level : node["seasons"][1]["levels"]) season.push_back(level["buildIndex"].get<int>());
        return;
      }
      for (const auto& [key, value] : node.items()) find(value);
    } else if (node.is_array()) {
      for (const auto& value : node) find(value);
    }
  };
  find(menu);
  ASSERT_EQ(season.size(), 24u);

  std::set<Idea> introduced;
  for (int buildIndex : season) {
    const std::string file = build["scenes"][static_cast<size_t>(buildIndex)];
    const Json scene = Json::parse(testing::ReadText(kContent / file));
    std::set<std::string> templates;
    TemplatesIn(scene, templates);
    std::string named = "None";
    std::function<void(const Json&)> idea = [&](const Json& node) {
      if (node.is_object()) {
        if (node.value("type", "") == "LevelManager" && node.contains("idea")) named = node["idea"];
        for (const auto& [key, value] : node.items()) idea(value);
      } else if (node.is_array()) {
        for (const auto& value : node) idea(value);
      }
    };
    idea(scene);
    const bool tutorial = templates.count("FirstLevelTutorial") || templates.count("GuidedTutorial");
    std::set<Idea> fresh;
    for (const std::string& t : templates)
      if (Idea i = IdeaOfTemplate(t); i != Idea::None && !introduced.count(i) && !tutorial) fresh.insert(i);
    ASSERT_LE(fresh.size(), 1u) << file << " brings more than one new idea";
    const std::string expected = fresh.empty() ? "None" : EnumName(*fresh.begin());
    EXPECT_EQ(named, expected) << file;
    introduced.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(introduced.size(), std::size(kIdeas));

  for (const char* lang : {"en", "de", "fr"}) {
    const Json texts = Json::parse(testing::ReadText(kContent / "lang" / (std::string(lang) + ".json")));
    for (Idea idea : kIdeas) EXPECT_TRUE(texts.contains(IdeaTextKey(idea))) << lang << " " << IdeaTextKey(idea);
    EXPECT_TRUE(texts.contains("IDEA_HEADER")) << lang;
  }
}

}  // namespace
}  // namespace vornik
