// The vornik program as players, tests and tools call it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/run_vornik.h"
#include "support/temp_content.h"
#include "support/voice_sounds.h"

namespace vornik {
namespace {

using Outcome = testing::ProgramRun;

// The arguments are shell text, so a case may add a redirection such as "</dev/null"; the prefix
// stands before the program, for instance to change its environment.
Outcome Vornik(const std::string& args, const std::string& prefix = "") { return testing::RunVornik(args, prefix); }

TEST(CommandLine, HeadlessRunTracesTheSceneLoad) {
  testing::TempDir data;
  Outcome r = Vornik("--headless --scene 0 --frames 120 --trace --data-dir " + data.str());
  EXPECT_EQ(r.status, 0) << r.out;
  // The whole object is matched as text, which fixes the order of its keys and the form of its
  // numbers as well: the time is 0.0, not 0.
  EXPECT_NE(r.out.find(R"({"frame":0,"time":0.0,"event":"scene","index":0,"name":"Menu"})"), std::string::npos)
      << r.out;
}

TEST(CommandLine, ABrokenSceneExitsWithTwoNamingTheFile) {
  testing::TempContent content;
  // An empty but valid scene takes index 0, so the broken one is index 1 and the message has to
  // name scene1.json.
  content.AddScene(R"({"objects": []})");
  content.AddScene(R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
  Outcome r = Vornik("--headless --content " + content.str() + " --scene 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("scenes/scene1.json: /objects/0/components/0/type: unknown component \"NoSuchThing\""),
            std::string::npos)
      << r.out;
}

TEST(CommandLine, AWindowWithoutADisplayIsAnErrorNotAnInvisibleGame) {
  testing::TempDir data;
  // Clearing the display variables makes the case behave alike on a desktop and on a build
  // machine. SDL_VIDEODRIVER goes too, because a dummy driver named there would let the window
  // open unseen.
  Outcome r = Vornik("--frames 5 --data-dir " + data.str() + " </dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("no display to open a window on"), std::string::npos) << r.out;
}

TEST(CommandLine, BadArgumentsAndInputExitWithTwo) {
  testing::TempDir dir;
  dir.Write("bad.input", "at 1 down 10 10\nat 2 wiggle\n");
  const std::pair<std::string, std::string> cases[] = {
      {"--headless --frames many", "--frames"},
      {"--headless --scene 99", "no scene at build index 99"},
      {"--headless --input " + dir.str() + "/bad.input", "bad.input:2: unknown event \"wiggle\""},
      {"--no-such-flag", "no-such-flag"},
      {"--headless --frames 1 --watch", "--watch reloads the scene in a window"},
      {"--headless --frames 1 --stats", "--stats measures the frame times of a window or screenshot run"},
      {"--headless --frames 1 --record /tmp/never.input", "--record records a window or screenshot run"},
      {"--headless --frames 1 --screenshot /tmp/never.png", "--screenshot draws the game; it cannot be combined with --headless"},
      {"--screenshot /tmp/never.png --seconds 1 --watch", "--watch reloads the scene in a window"},
      {"--headless --level 1:x", "--level"},
      {"--headless --size 8x8", "expected WxH from 16x16 to 8192x8192"},
  };
  for (auto& [args, expected] : cases) {
    Outcome r = Vornik(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
  }
}

/// The trace lines of a run's output.
std::vector<std::string> TraceLines(const std::string& out) {
  // Other messages share the output, so only lines that begin with the frame key are kept. Callers
  // rely on that start: {"frame": is nine characters long, which is why they read the frame number
  // from position 9.
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("{\"frame\"", 0) == 0) lines.push_back(line);
  return lines;
}

// --stats tells what the start cost and where its sprites came from: the build's own
// bake by default, where nothing of the first frame is painted; a folder without baked
// files paints the same sprites. `vornik bake` fills such a folder, a second bake
// makes nothing, and a content error is named and exits 2.
TEST(CommandLine, TheStartLoadsTheBuildsBakeAndPaintsWhatABakedFolderLacks) {
  testing::TempDir dir;
  auto start = [&](const std::string& extra) {
    std::filesystem::remove_all(dir.path() / "data");
    Outcome run = Vornik("--level 1:4 --screenshot " + dir.str() + "/shot.png --frames 1 --size 320x180 --stats " +
                         "--data-dir " + dir.str() + "/data " + extra);
    EXPECT_EQ(run.status, 0) << run.out;
    std::smatch m;
    std::regex line(R"(start: cpu_s=[0-9.]+ sprites_baked=([0-9]+) sprites_painted=([0-9]+) sounds_baked=0 sounds_synthesised=0)");
    EXPECT_TRUE(std::regex_search(run.out, m, line)) << run.out;
    return std::pair<int, int>{std::stoi(m[1]), std::stoi(m[2])};
  };
  const auto built = start("");
  EXPECT_GT(built.first, 5);
  EXPECT_EQ(built.second, 0) << "every sprite of the first frame is in the build's bake";
  EXPECT_EQ(start("--baked " + dir.str() + "/empty"), std::make_pair(0, built.first));


  // The baker on a content of one sprite and one sound: made, then kept.
  dir.Write("small/sprites/art.json", R"({"sprites": {"dot": {"size": [1, 1], "layers": [{"shape": "Ellipse",
      "at": [0.5, 0.5], "size": [1, 1], "fill": {"colors": ["#ff8000"]}}]}}})");
  dir.Write("small/audio/sfx.json", R"({"clips": {"tick": {"synth": "Click", "length": 0.05}}})");
  const std::string bake = "--content " + dir.str() + "/small bake --out " + dir.str() + "/small-baked";
  Outcome first = Vornik(bake);
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, "baked: 2 made, 0 kept, 0 removed into " + dir.str() + "/small-baked\n");
  Outcome again = Vornik(bake);
  EXPECT_EQ(again.out, "baked: 0 made, 2 kept, 0 removed into " + dir.str() + "/small-baked\n");
  dir.Write("small/sprites/art.json", R"({"sprites": {"dot": {"size": [0, 1]}}})");
  Outcome broken = Vornik(bake);
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.out.find("small/sprites/art.json: /sprites/dot/size"), std::string::npos) << broken.out;
}

// A play recorded in a screenshot run replays headless to the same trace; the data
// folder is the same path, made afresh, so that even the save events match.
TEST(CommandLine, APlayRecordedInAScreenshotRunReplaysHeadlessToTheSameTrace) {
  testing::TempDir dir;
  const std::string data = dir.str() + "/data", record = dir.str() + "/play.input";
  const std::string play = std::string(VORNIK_SOURCE_CONTENT) + "/plays/level_1_1.input";
  std::filesystem::create_directories(data);
  // The smallest picture: the trace does not depend on the window's size.
  Outcome shot = Vornik("--level 1:1 --input " + play + " --screenshot " + dir.str() +
                        "/last.png --size 320x180 --seconds 22 --record " + record + " --trace --data-dir " + data);
  ASSERT_EQ(shot.status, 0) << shot.out;
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Outcome replay = Vornik("--headless --level 1:1 --input " + record + " --frames 1320 --trace --data-dir " + data);
  ASSERT_EQ(replay.status, 0) << replay.out;
  const auto recorded = TraceLines(shot.out), replayed = TraceLines(replay.out);
  EXPECT_GT(recorded.size(), 50u);
  EXPECT_EQ(replayed, recorded);
  EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                          [](const std::string& l) { return l.find("\"event\":\"result\"") != std::string::npos; }))
      << "the play was not played out";
}

// Two restarts from the pause menu make the level's third start, where an interstitial
// (loaded by then) shows. Headless, drawn and replayed from the drawn run's record, the
// tap while its card is up belongs to the card, the tap on its close button closes it,
// and the shot after that is the same shot.
TEST(CommandLine, OneScriptPlaysOneGameHeadlessAndDrawnAlsoWhenAnAdvertisementShows) {
  testing::TempDir dir;
  dir.Write("play.input",
            "at 3.0 tap 104 984\n"     // the pause button
            "at 3.6 tap 960 425\n"     // restart
            "at 6.0 tap 104 984\n"
            "at 6.6 tap 960 425\n"     // the third start: the card
            "at 9.5 tap 900 500\n"     // would spit, were the card not up
            "at 10.5 tap 1824 984\n"   // the card's close button
            "at 11.5 tap 900 500\n");  // spits
  // The record lies beside the data folder, not in it, because run() wipes that folder before
  // starting the program.
  const std::string data = dir.str() + "/data", record = dir.str() + "/record.input";
  const std::string play = " --level 1:0 --seconds 13 --trace --data-dir " + data;
  // A fresh data folder gives the three runs the same starting save, so one run's progress cannot
  // shift when the advertisement appears in the next.
  auto run = [&](const std::string& args) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Outcome r = Vornik(args + play);
    EXPECT_EQ(r.status, 0) << r.out;
    return TraceLines(r.out);
  };
  const auto headless = run("--headless --input " + dir.str() + "/play.input");
  const auto drawn = run("--screenshot " + dir.str() + "/end.png --size 320x180 --input " + dir.str() +
                         "/play.input --record " + record);
  // Must follow the drawn run, which writes the record read here.
  const auto replayed = run("--headless --input " + record);
  EXPECT_EQ(drawn, headless);
  EXPECT_EQ(replayed, drawn);

  // Finds the frame of the first line holding the text, or -1 if there is none, which the checks
  // on shown and closed then reject. The headless trace is enough, since the others were just
  // compared with it.
  auto frameOf = [&](const std::string& what) -> long long {
    for (const std::string& l : headless)
      if (l.find(what) != std::string::npos) return std::stoll(l.substr(9));
    return -1;
  };
  const long long shown = frameOf(R"("event":"ad","action":"shown","format":"interstitial")");
  const long long closed = frameOf(R"("event":"ad","action":"closed","format":"interstitial")");
  ASSERT_GT(shown, 0);
  // The close tap falls at 10.5 s, which is frame 630; the card may close up to 3 frames to either
  // side.
  EXPECT_NEAR(closed, 10.5 * 60, 3) << "closed by the tap on its close button";
  long long shots = 0, shotsUnderTheCard = 0;
  for (const std::string& l : headless) {
    if (l.find(R"("event":"spawn")") == std::string::npos) continue;
    ++shots;
    const long long f = std::stoll(l.substr(9));
    // Adds 1 for a spawn strictly between the two frames. The tap at 9.5 s, frame 570, would be
    // counted here if it reached the game; the one at 11.5 s, frame 690, comes after the close and
    // adds to shots alone.
    shotsUnderTheCard += f > shown && f < closed;
  }
  EXPECT_EQ(shotsUnderTheCard, 0);
  // Without this, a run that never fired would pass the check above.
  EXPECT_GE(shots, 1) << "the shot after the card";
}

// Powder Keg lost by three early shots (the offer opens at 17.05 s): the scripted taps
// take the offer and close its card, decline it, or close the card before its
// countdown. Watched through, the card gives one more shot, which wins Powder Keg and
// is stored; the drawn run plays the same game.
TEST(CommandLine, ALostLevelsPlayOnOfferTakesScriptedTapsOnItsButtonsAndItsCard) {
  struct Case {
    const char* what;
    const char* taps;  // after the three lost shots
    std::vector<std::string> actions;
    const char* outcome;
  };
  const Case cases[] = {
      {"watched", "at 18.8833 tap 760 345\nat 25.3833 tap 1824 984\nat 27.45 tap\n", {"offered", "accepted", "rewarded"}, "win"},
      {"closed early", "at 18.8833 tap 760 345\nat 20.8833 tap 1824 984\n", {"offered", "accepted"}, "lose"},
      {"declined", "at 18.8833 tap 1190 345\n", {"offered", "declined"}, "lose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.Write("play.input", std::string("ideas all\nat 3.0 tap\nat 8.0 tap\nat 13 tap\n") + c.taps);
    const std::string data = dir.str() + "/data";
    auto run = [&](const std::string& mode) {
      std::filesystem::remove_all(data);
      std::filesystem::create_directories(data);
      Outcome r = Vornik(mode + " --level 1:4 --seconds 40 --trace --input " + dir.str() + "/play.input --data-dir " + data);
      EXPECT_EQ(r.status, 0) << r.out;
      return TraceLines(r.out);
    };
    const auto headless = run("--headless");
    std::vector<std::string> actions, outcomes;
    int saves = 0;
    for (const std::string& l : headless) {
      if (auto e = nlohmann::json::parse(l); e["event"] == "playon") actions.push_back(e["action"]);
      else if (e["event"] == "result") outcomes.push_back(e["outcome"]);
      else saves += e["event"] == "save";
    }
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
    EXPECT_EQ(saves, std::string(c.outcome) == "win" ? 1 : 0) << "a play-on win is stored as any win";
    if (std::string(c.what) == "watched") {
      EXPECT_EQ(run("--screenshot " + dir.str() + "/end.png --size 320x180"), headless);
    }
  }
}

TEST(CommandLine, LimitsOutOfRangeNonFiniteNumbersAndEndlessFilesExitWithTwo) {
  testing::TempDir dir;
  // Standard number parsing accepts "nan" and "inf", so they need a check of their own, and the
  // twenty-digit frame count does not fit in 64 bits. /dev/zero never ends: reading it whole would
  // hang or use up memory instead of giving an error.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"--headless --seconds nan", "--seconds"},
      {"--headless --seconds inf", "--seconds"},
      {"--headless --seconds -1", "--seconds"},
      {"--headless --frames 99999999999999999999", "--frames"},
      {"--headless --frames 1e30", "--frames"},
      {"--headless --frames -5", "--frames"},
      {"--headless --input /dev/zero", "/dev/zero: larger than"},
      {"--size 99999999999x720 --screenshot x.png", "--size"},
      {"--size 1280x720junk --screenshot x.png", "--size"},
  };
  dir.Write("nan.input", "at 1 down nan 10\n");
  // A bad number in an input file must be placed by file and line, where a bad option is named by
  // its flag.
  cases.push_back({"--headless --frames 1 --input " + dir.str() + "/nan.input", "nan.input:1: \"nan\" is not a number"});
  for (auto& [args, expected] : cases) {
    Outcome r = Vornik(args + " --data-dir " + dir.str());
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
  }
  // The save tool reads no more of an endless file than a save could hold.
  Outcome dump = Vornik("save dump /dev/zero");
  EXPECT_NE(dump.status, 0);
  EXPECT_NE(dump.out.find("/dev/zero: larger than 1048576 bytes"), std::string::npos) << dump.out;
  // The dash stands for standard input, so the message has to say that in place of a path. The
  // limit has to work on a stream too, whose length cannot be asked beforehand.
  Outcome write = Vornik("save write - " + dir.str() + "/out.dat </dev/zero");
  EXPECT_EQ(write.status, 2);
  EXPECT_NE(write.out.find("standard input: larger than"), std::string::npos) << write.out;
}

TEST(CommandLine, ASaveOutOfReachIsReportedOnStandardErrorAndLeftAlone) {
  testing::TempDir dir;
  // A folder takes the save's name, and the folder within it shows afterwards that the content was
  // left in place.
  std::filesystem::create_directories(dir.path() / "progress.dat" / "inside");
  Outcome r = Vornik("--headless --frames 5 --data-dir " + dir.str());
  // An unreadable save is no reason to stop: the run still ends with 0 and only reports it.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("progress.dat cannot be read: it is a folder"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "progress.dat" / "inside"));
}

TEST(CommandLine, VersionAndHelp) {
  EXPECT_EQ(Vornik("--version").status, 0);
  Outcome help = Vornik("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, ASoundFileAimsAndFiresByVoice) {
  testing::TempDir dir;
  using testing::Silence;
  // Silence through the entry, a hum once the creature has charged, then a clap.
  testing::WriteWav(dir.str() + "/hum-then-clap.wav",
                    testing::Join({Silence(3.5), testing::Hum(1.5), Silence(0.7), testing::Clap(), Silence(3.0)}), 44100, 2);
  // A player who has met glass already: no idea card waits for its tap.
  dir.Write("preferences.txt", "vornik-preferences 1\nideasSeen int 254\n");
  Outcome r = Vornik("--headless --level 1:1 --seconds 8 --trace --mic " + dir.str() + "/hum-then-clap.wav --data-dir " +
                     dir.str());
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t fire = r.out.find(R"("event":"voice","action":"fire")");
  ASSERT_NE(fire, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(R"("action":"fire")", fire + 40), std::string::npos) << "one clap, one shot";
  EXPECT_NE(r.out.rfind(R"("state":"Aired")", fire), std::string::npos);
  EXPECT_NE(r.out.find(R"("event":"spawn")", fire), std::string::npos);
  // The head's angle while humming rises above where the charge left it.
  double highest = -90;
  for (size_t at = r.out.find(R"("angle":)"); at < fire; at = r.out.find(R"("angle":)", at + 1))
    highest = std::max(highest, std::stod(r.out.substr(at + 8)));
  EXPECT_GT(highest, 40) << r.out;

  // A player new to glass meets its card first: the clap closes it and fires nothing.
  Outcome card = Vornik("--headless --level 1:1 --seconds 8 --trace --mic " + dir.str() +
                        "/hum-then-clap.wav --data-dir " + dir.str() + "/new");
  ASSERT_EQ(card.status, 0) << card.out;
  EXPECT_NE(card.out.find(R"("event":"idea","name":"glass")"), std::string::npos) << card.out;
  EXPECT_NE(card.out.find(R"("event":"voice","action":"card")"), std::string::npos) << card.out;
  EXPECT_EQ(card.out.find(R"("event":"fire")"), std::string::npos) << card.out;
  EXPECT_NE(card.out.find(R"("state":"Charged")"), std::string::npos) << "the turn begins after the card";

  Outcome plain = Vornik("--headless --level 1:1 --seconds 8 --trace --data-dir " + dir.str() + "/plain");
  EXPECT_EQ(plain.out.find(R"("event":"voice")"), std::string::npos);
  Outcome broken = Vornik("--headless --level 1:1 --frames 1 --mic " + dir.str() + "/hum-then-clap.wav.missing");
  EXPECT_EQ(broken.status, 2);
  dir.Write("not.wav", "just text");
  broken = Vornik("--headless --level 1:1 --frames 1 --mic " + dir.str() + "/not.wav");
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.out.find("not.wav: not a RIFF/WAVE file (at byte 0)"), std::string::npos) << broken.out;
  // A sound beyond ten minutes is refused before it is decoded, so memory stays bounded.
  testing::WriteWav(dir.str() + "/long.wav", Silence(601), 4000, 1);
  broken = Vornik("--headless --level 1:1 --frames 1 --mic " + dir.str() + "/long.wav");
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.out.find("long.wav: the sound is 601 s long, longer than the 600 s a sound may be"), std::string::npos)
      << broken.out;
}

// Games that share a data folder take turns with the save file and fold in each
// other's results: eight games winning eight levels at once keep all eight wins.
TEST(CommandLine, EightGamesWinningAtOnceOnOneDataFolderKeepEveryWin) {
  testing::TempDir dir;
  const std::string vornik = std::string(VORNIK_BINARY_DIR) + "/src/vornik";
  const std::string plays = std::string(VORNIK_SOURCE_DIR) + "/content/plays/";
  std::string script;
  for (int level = 0; level < 8; ++level) {
    const std::string name = "level_1_" + std::to_string(level);
    script += vornik + " --headless --level 1:" + std::to_string(level) + " --input " + plays + name +
              ".input --trace --data-dir " + dir.str() + " > " + dir.str() + "/" + name + ".out 2>&1 & ";
  }
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  for (int level = 0; level < 8; ++level) {
    const std::string out = testing::ReadText(dir.path() / ("level_1_" + std::to_string(level) + ".out"));
    ASSERT_NE(out.find(R"("outcome":"win")"), std::string::npos) << "the stored play wins level " << level << "\n" << out;
  }
  Outcome dump = Vornik("save dump " + dir.str() + "/progress.dat");
  ASSERT_EQ(dump.status, 0) << dump.out;
  const nlohmann::json saved = nlohmann::json::parse(dump.out);
  double coins = 0;
  for (int level = 0; level < 8; ++level) {
    const nlohmann::json& l = saved["seasons"][1]["levels"][level];
    EXPECT_GT(l["score"].get<int>(), 0) << "level " << level << "'s win is kept";
    EXPECT_GT(l["starCount"].get<int>(), 0) << "level " << level;
    EXPECT_FALSE(saved["seasons"][1]["levels"][level + 1]["isLocked"].get<bool>()) << "unlocked by level " << level;
    coins += 100.0 * l["starCount"].get<int>();
  }
  EXPECT_EQ(saved["coins"].get<double>(), coins) << "every game's coins land, once";
}

// A file named for the game to write stays what it is: a file is replaced whole, a
// device is written into, anything else is refused and left alone; a write that
// cannot finish (a full disk) is an error, not a truncated file.
TEST(CommandLine, OutputFilesStayWhatTheyAreAndAWriteThatFailsIsAnError) {
  testing::TempDir dir;
  const std::string d = dir.str();
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.path() / "folder");
  dir.Write("save.json", R"({"coins": 1, "marshmellows": 0, "seasons": []})");
  // The same device as /dev/null, made by the test itself (only root may).
  const bool device = ::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  const std::string shot = "--level 1:1 --seconds 0.1 --size 160x90 --data-dir " + d + "/data ";
  // Each drawn run writes two files, so that few runs (slow under the sanitizers) cover
  // every kind of target.
  struct Case {
    std::string args;
    std::vector<std::string> targets;  // must still be what they were
    bool fails;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {shot + "--screenshot " + d + "/fifo --record /dev/full", {"fifo"}, true,
       {"screenshot not written: not writing " + d + "/fifo", "cannot write /dev/full: No space left on device"}},
      {shot + "--screenshot /dev/full --record " + d + "/folder", {"folder"}, true,
       {"screenshot not written: cannot write /dev/full: No space left on device", "not writing " + d + "/folder: it is a folder"}},
      {"save write " + d + "/save.json " + d + "/fifo", {"fifo"}, true, {"not writing " + d + "/fifo"}},
      {"save write " + d + "/save.json /dev/full", {}, true, {"cannot write /dev/full"}},
  };
  if (device) {
    cases.push_back({shot + "--screenshot " + d + "/null --record " + d + "/null", {"null"}, false, {}});
    cases.push_back({"save write " + d + "/save.json " + d + "/null", {"null"}, false, {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::vector<mode_t> before;
    for (const std::string& t : c.targets) {
      struct stat st {};
      ASSERT_EQ(::stat((d + "/" + t).c_str(), &st), 0);
      before.push_back(st.st_mode & S_IFMT);
    }
    Outcome r = Vornik(c.args);
    if (c.fails) {
      EXPECT_NE(r.status, 0) << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
    }
    for (const std::string& e : c.expected) EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out;
    for (size_t i = 0; i < c.targets.size(); ++i) {
      struct stat st {};
      ASSERT_EQ(::stat((d + "/" + c.targets[i]).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & S_IFMT, before[i]) << c.targets[i] << " is still what it was";
    }
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// The save tool refuses JSON the game could not hold with exit 2 and the JSON path,
// as content does, and writes nothing.
TEST(CommandLine, SaveWriteNamesTheJsonPathOfAValueItCannotHoldAndWritesNothing) {
  testing::TempDir dir;
  const std::pair<std::string, std::string> cases[] = {
      {R"({"coins": 1e400, "marshmellows": 0, "seasons": []})", "/coins: number overflow parsing '1e400'"},
      {R"({"coins": 1, "marshmellows": 0, "seasons": [{"seasonName": "a", "levels": [], "levels": []}]})",
       "/seasons/0/levels: the key \"levels\" is given twice"},
  };
  for (const auto& [json, expected] : cases) {
    dir.Write("in.json", json);
    Outcome r = Vornik("save write " + dir.str() + "/in.json " + dir.str() + "/out.dat");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(dir.str() + "/in.json: JSON " + expected), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dat"));
  }
}

}  // namespace
}  // namespace vornik
