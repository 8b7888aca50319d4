// The level solver on a small level of the test's own: one enemy on the ground behind a
// wall that low shots cannot pass, and two markers, so that every one-tap play is
// decided by its aim alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <CLI/CLI.hpp>

#include "support/level_fixture.h"
#include "tools/solver/level_search.h"
#include "tools/solver/solve_command.h"
#include "tools/solver/stored_play.h"

namespace vornik {
namespace {

using testing::LevelFixture;
using testing::LevelPlan;

LevelPlan OneEnemyPlan() {
  LevelPlan plan;
  plan.markers = 2;
  plan.pieces = {{.name = "Target", .type = "Enemies", .x = 12, .y = 0.5f, .maxHp = 1, .scoreVal = 5000},
                 {.name = "Wall", .type = "Stone", .x = 5, .y = 1.5f, .maxHp = 1e9f, .scoreVal = 0, .isStatic = true, .size = 3}};
  plan.stuffCounterInitial = 0.5f;
  plan.rotationSpeed = 60;
  plan.firingSpeed = 700;
  return plan;
}

/// The level as two entries of one season, played in its own scene at build index 2
/// (index 1 is the intro's place in the build list).
class OneEnemyLevel : public LevelFixture {
 public:
  OneEnemyLevel() {
    AddLevelAssets();
    const std::string entry = R"({"buildIndex": 2, "isLocked": false, "scoreMax": 6000})";
    content.AddScene(ManagerScene(R"("saveFileName": "save.dat", "liveData": {"coins": 0, "seasons": [)"
                                  R"({"seasonName": "S0", "levels": [)" + entry + ", " + entry + "]}]}"));
    content.AddScene(R"({"name": "Elsewhere", "objects": []})");
    content.AddScene(testing::LevelSceneJson(OneEnemyPlan()));
  }
  LevelManager& EnterLevel() {
    Launch();
    engine->scenes.LoadSceneNow(2);
    return *FindWithTag("LevelManager")->GetComponent<LevelManager>();
  }
};

/// Plays the fixture level directly (no solver): waits for the head's first charge,
/// taps `offset` frames later and plays the level out; true for a win.
bool DirectTapWins(int offset) {
  OneEnemyLevel game;
  LevelManager& level = game.EnterLevel();
  EXPECT_TRUE(game.RunUntil([&] { return level.gameState() == GameState::Charged; }));
  game.Frames(offset - 1);
  game.Down();
  game.Frames(1);
  game.Up();
  EXPECT_TRUE(game.RunUntil([&] { return !game.EventsNamed("result").empty(); }));
  auto results = game.EventsNamed("result");
  return !results.empty() && results[0]["outcome"] == "win";
}

class SolverOnFixture : public ::testing::Test {
 protected:
  SearchOptions Options(int jobs) const {
    SearchOptions o;
    o.contentDir = fixture.content.str();
    o.jobs = jobs;
    o.randomPlays = 40;
    return o;
  }
  OneEnemyLevel fixture;
};

// The sweep finds the taps that win, and they are those that win when played by hand:
// the first winning frame wins, the frame before it and a frame aiming into the wall
// lose. One shot wins at most, so the best play is one tap and the random player wins
// about as often as the share of winning frames.
TEST_F(SolverOnFixture, FindsTheWinningFramesOfTheSweep) {
  const LevelMeasure m = SolveLevel({0, 0}, Options(4));
  EXPECT_EQ(m.sweepFrames, 120);  // 2 × 60° at 60° a second
  EXPECT_EQ(m.pieces, 2);  // the enemy and the wall
  EXPECT_EQ(m.shots, 2);
  ASSERT_GT(m.singleTapWins, 0);
  EXPECT_LT(m.singleTapWins, m.sweepFrames / 2) << "low shots meet the wall";
  const int first = m.singleTapWinOffsets.front();
  ASSERT_GT(first, 1);
  EXPECT_TRUE(DirectTapWins(first));
  EXPECT_FALSE(DirectTapWins(first - 1));
  // Aimed at about 13 degrees, into the wall.
  ASSERT_FALSE(std::count(m.singleTapWinOffsets.begin(), m.singleTapWinOffsets.end(), 20));
  EXPECT_FALSE(DirectTapWins(20));

  ASSERT_TRUE(m.won);
  ASSERT_EQ(m.bestPlay.size(), 1u);
  EXPECT_EQ(m.bestScore, 5000);
  EXPECT_EQ(m.bestStars, 2);  // 5000 of 6000: above 0.6, below 0.9
  EXPECT_NEAR(m.randomWinShare(), m.singleTapWinShare(), 0.2);
}

// Workers are copies of one game: any number of them gives the same measure.
TEST_F(SolverOnFixture, TheMeasureDoesNotDependOnTheNumberOfWorkers) {
  const LevelMeasure one = SolveLevel({0, 0}, Options(1));
  const LevelMeasure many = SolveLevel({0, 0}, Options(6));
  EXPECT_EQ(one.singleTapWinOffsets, many.singleTapWinOffsets);
  EXPECT_EQ(one.randomWins, many.randomWins);
  EXPECT_EQ(one.bestScore, many.bestScore);
  ASSERT_EQ(one.bestPlay.size(), many.bestPlay.size());
  for (size_t i = 0; i < one.bestPlay.size(); ++i) EXPECT_EQ(one.bestPlay[i].tapAt, many.bestPlay[i].tapAt);
}

// The best play replays from its script, as a stored play, to the result found, and
// its comment states that result.
TEST_F(SolverOnFixture, TheStoredPlayReplaysToTheResultFound) {
  const LevelMeasure m = SolveLevel({0, 0}, Options(4));
  ASSERT_TRUE(m.won);
  std::vector<long long> taps;
  for (const PlayTap& t : m.bestPlay) taps.push_back(t.tapAt);
  const ReplayedPlay play = ReplayTaps(fixture.content.str(), {0, 0}, taps);
  EXPECT_TRUE(play.won);
  EXPECT_EQ(play.score, m.bestScore);
  EXPECT_EQ(play.stars, m.bestStars);
  ASSERT_EQ(play.turns.size(), 1u);
  EXPECT_EQ(play.turns[0].chargedAt, m.bestPlay[0].chargedAt);
  EXPECT_EQ(play.turns[0].broken, std::vector<std::string>{"Target"});
  const std::string text = StoredPlayText(m, play);
  auto stated = ParseStatedResult(text);
  ASSERT_TRUE(stated);
  EXPECT_EQ(stated->score, m.bestScore);
  EXPECT_EQ(stated->stars, m.bestStars);
  EXPECT_NE(text.find("breaks Target\n" + TapLines(taps)), std::string::npos) << text;
}

// The command prints one line per level in the documented form, and for a season
// writes the table beside the content folder.
TEST_F(SolverOnFixture, SolveSeasonPrintsALinePerLevelAndWritesTheTable) {
  CLI::App app;
  SolveCommand command(app);
  std::vector<std::string> args = {"vornik", "solve", "--season", "0", "--jobs", "4", "--random-plays", "10"};
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  app.parse(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(command.chosen());
  std::ostringstream out, err;
  // A content folder inside a folder of its own, for the table to go beside it.
  testing::TempDir project;
  const std::filesystem::path contentDir = project.path() / "content";
  std::filesystem::copy(fixture.content.path(), contentDir, std::filesystem::copy_options::recursive);
  ASSERT_EQ(command.Run(contentDir.string(), out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> levelLines;
  while (std::getline(lines, line))
    if (line.rfind("level=", 0) == 0) levelLines.push_back(line);
  ASSERT_EQ(levelLines.size(), 2u) << out.str();
  EXPECT_THAT(levelLines[0], ::testing::MatchesRegex("level=0:0 pieces=2 shots=2 single_tap_win=[0-9.]+% "
                                                    "best_score=5000 best_stars=2 random_win=[0-9.]+%"));
  const std::string table = testing::ReadText(project.path() / "docs" / "levels.md");
  EXPECT_NE(table.find("| S-L | name | pieces | shots | single-tap wins | best score | best stars | random win | scoreMax |"),
            std::string::npos);
  EXPECT_NE(table.find("| 0-1 | TestLevel | 2 | 2 |"), std::string::npos) << table;
  EXPECT_NE(table.find("| 0-2 | TestLevel | 2 | 2 |"), std::string::npos) << table;
}

// A solve that fails (here on a content folder with no game in it) leaves nothing in
// the temporary folder: not the catalogue's save folder, not a level's.
TEST(SolveCommand, AFailedSolveLeavesNoTemporaryFolder) {
  testing::TempDir tmp;
  testing::TempDir content;
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", tmp.str().c_str(), 1);
  for (std::vector<std::string> choice : {std::vector<std::string>{"--season", "0"}, {"--level", "0:0", "--write-play"}}) {
    CLI::App app;
    SolveCommand command(app);
    std::vector<std::string> args = {"vornik", "solve", "--jobs", "2"};
    args.insert(args.end(), choice.begin(), choice.end());
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
    std::ostringstream out, err;
    EXPECT_NE(command.Run(content.str(), out, err), 0) << choice[0];
    EXPECT_NE(err.str(), "") << choice[0];
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << choice[0] << " left "
                                                      << std::filesystem::directory_iterator(tmp.path())->path();
  }
  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vornik
