// A play recorded from a front-end replays headless to the same trace, event for
// event: here a "window" of irregular frames (long hitches, short frames, steady
// ones) on a shipped level, with a tap and a camera drag by two fingers.
#include "app/recorder/play_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "platform/headless/headless_runner.h"
#include "support/temp_dir.h"
#include "app/recorder/play_ideas.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;

/// A game on the shipped content at level 1:1, its trace kept as text lines.
struct TracedGame {
  explicit TracedGame(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = data.string();
    engine.trace.AddListener([this](const nlohmann::ordered_json& e) { lines.push_back(e.dump()); });
    LaunchPoint start;
    start.level = std::make_pair(1, 1);
    LaunchGame(engine, VORNIK_SOURCE_CONTENT, start);
  }
  Engine engine;
  std::vector<std::string> lines;
};

TEST(PlayRecorder, AWindowPlayWithIrregularFramesReplaysHeadlessToTheSameTrace) {
  testing::TempDir folder;
  const fs::path data = folder.path() / "data";
  constexpr int kFrames = 900;
  std::string script;
  std::vector<std::string> played;
  {
    TracedGame window(data);
    PlayRecorder recorder(window.engine, 77);
    window.engine.random.Seed(77);
    for (int f = 1; f <= kFrames; ++f) {
      // What the front-end feeds before the frame: a tap after the head has charged,
      // a second finger that drags for a while, and one cancelled touch.
      Input& in = window.engine.input;
      if (f == 200) in.PointerDown(0, {700.5f, 300.25f});
      if (f == 201) in.PointerUp(0);
      if (f == 420) in.PointerDown(3, {1500, 600});
      if (f > 420 && f < 440) in.PointerMove(3, {1500.0f - 13.7f * static_cast<float>(f - 420), 600});
      if (f == 440) in.PointerUp(3);
      if (f == 600) in.PointerDown(0, {100, 100});
      if (f == 601) in.CancelAll();
      const double length = f % 97 == 0 ? 0.1 : f % 13 == 0 ? 0.0049 : f % 7 == 0 ? 1.0 / 45 : 1.0 / 60;
      window.engine.RunFrame(length);
      recorder.AfterFrame(length);
    }
    script = recorder.Script("test");
    played = window.lines;
  }
  ASSERT_NE(script.find("seed 77\n"), std::string::npos);
  ASSERT_NE(script.find("frame 97 0.10000000000000001\n"), std::string::npos) << script;
  ASSERT_NE(script.find(" cancel\n"), std::string::npos);

  TracedGame replay(data);
  InputScript parsed = InputScript::Parse(script, "recording");
  replay.engine.random.Seed(*parsed.seed());
  HeadlessRunner runner(replay.engine, std::move(parsed));
  HeadlessLimits limits;
  limits.frames = kFrames;
  ASSERT_EQ(runner.Run(limits), 0);
  ASSERT_GT(played.size(), 20u);
  EXPECT_EQ(replay.lines, played);
  EXPECT_DOUBLE_EQ(replay.engine.time.realtimeSinceStartup(), [&] {
    double t = 0;
    for (int f = 1; f <= kFrames; ++f) t += f % 97 == 0 ? 0.1 : f % 13 == 0 ? 0.0049 : f % 7 == 0 ? 1.0 / 45 : 1.0 / 60;
    return t;
  }());
}

// A recording names the ideas its player had been shown: made on a profile that knew
// glass (no card, the first tap fires), it replays to the same trace on a fresh profile,
// which would otherwise show the card and spend the tap on it.
TEST(PlayRecorder, ARecordingReplaysTheSameIdeaCardsOnAFreshProfile) {
  testing::TempDir folder;
  const fs::path data = folder.path() / "data", fresh = folder.path() / "fresh";
  constexpr int kFrames = 300;
  std::string script;
  std::vector<std::string> played;
  {
    fs::create_directories(data);
    std::ofstream(data / "preferences.txt") << "vornik-preferences 1\nideasSeen int 2\n";  // glass
    Engine engine;
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = data.string();
    engine.trace.AddListener([&](const nlohmann::ordered_json& e) { played.push_back(e.dump()); });
    LaunchPoint start;
    start.level = std::make_pair(1, 1);
    LaunchGame(engine, VORNIK_SOURCE_CONTENT, start);
    PlayRecorder recorder(engine, 5);
    for (int f = 1; f <= kFrames; ++f) {
      if (f == 200) engine.input.PointerDown(0, {960, 540});
      if (f == 201) engine.input.PointerUp(0);
      engine.RunFrame(1.0 / 60);
      recorder.AfterFrame(1.0 / 60);
    }
    script = recorder.Script("test");
  }
  ASSERT_NE(script.find("\nideas glass\n"), std::string::npos) << script;
  ASSERT_NE(std::find_if(played.begin(), played.end(), [](const std::string& l) { return l.find("\"fire\"") != std::string::npos; }),
            played.end());

  TracedGame replay(fresh);
  InputScript parsed = InputScript::Parse(script, "recording");
  IntroduceIdeasOf(parsed);
  replay.engine.random.Seed(*parsed.seed());
  HeadlessRunner runner(replay.engine, std::move(parsed));
  HeadlessLimits limits;
  limits.frames = kFrames;
  ASSERT_EQ(runner.Run(limits), 0);
  EXPECT_EQ(replay.lines, played);
}

}  // namespace
}  // namespace vornik
