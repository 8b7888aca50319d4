// A winning play's save killed at random moments. Whenever the kill lands (before the
// save, while the progress file or the preferences are written, after), each file
// reads back exactly as it was before the save or as the save wrote it, and the next
// start of the game leaves no temporary file behind and keeps both files as they are.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/launch.h"
#include "core/progress/progress_file.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "platform/headless/headless_runner.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSaveFile = "progress.dat";
constexpr const char* kPrefsFile = "preferences.txt";

std::unique_ptr<Engine> LaunchLevel10(const fs::path& data) {
  auto engine = std::make_unique<Engine>();
  engine->logToStderr = false;
  engine->application.dataDirectoryOverride = data.string();
  LaunchPoint start;
  start.level = std::pair{1, 0};
  LaunchGame(*engine, VORNIK_SOURCE_CONTENT, start);
  return engine;
}

struct Files {
  std::string save, prefs;
};

Files ReadFiles(const fs::path& data) {
  return {testing::ReadText(data / kSaveFile), testing::ReadText(data / kPrefsFile)};
}

/// Puts the files of before the save back and removes everything else.
void Restore(const fs::path& data, const Files& old) {
  for (const auto& e : fs::directory_iterator(data)) fs::remove_all(e.path());
  testing::WriteText(data / kSaveFile, old.save);
  testing::WriteText(data / kPrefsFile, old.prefs);
}

/// Entries of the data folder other than the two files.
std::vector<std::string> Others(const fs::path& data) {
  std::vector<std::string> names = testing::Entries(data);
  std::erase_if(names, [](const std::string& n) { return n == kSaveFile || n == kPrefsFile; });
  return names;
}

/// Forks a child that runs `frames` frames of the play from where `runner` stands and
/// exits at once (no exit handlers: nothing but the frames' own writes happens).
pid_t ForkFrames(HeadlessRunner& runner, int frames) {
  pid_t pid = ::fork();
  if (pid == 0) {
    for (int i = 0; i < frames; ++i) runner.Step();
    ::_exit(0);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

int RunProgram(const std::string& args) {
  // Appended piece by piece: GCC 12 misreads the inlined chain of + as a copy out of bounds.
  std::string command = VORNIK_BINARY_DIR "/src/vornik ";
  command += args;
  command += " > /dev/null 2>&1";
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int Iterations() {
  const char* n = std::getenv("VORNIK_KILL_ITERATIONS");
  return n ? std::max(1, std::atoi(n)) : 200;
}

TEST(SaveKill, EveryKillLeavesTheOldOrTheNewFilesAndTheNextStartNoTemporaryFile) {
  testing::TempDir data;

  // Before the play: the authored catalogue with a few coins, and one preference.
  Files old;
  {
    std::unique_ptr<Engine> first = LaunchLevel10(data.path());
    GameData before = GameManager::Instance()->GameDataManager->liveData;
    before.coins = 7;
    Result<std::vector<std::uint8_t>> bytes = WriteGameData(before);
    ASSERT_TRUE(bytes);
    old.save.assign(bytes->begin(), bytes->end());
  }
  {
    PreferenceStore prefs(data / kPrefsFile);
    prefs.SetInt("muteMusic", 1);
    old.prefs = prefs.Serialize();
  }
  Restore(data.path(), old);

  // The play up to the frame before its save: found by a child that plays on until
  // the save file changes, since every frame is the same in each run.
  std::unique_ptr<Engine> engine = LaunchLevel10(data.path());
  HeadlessRunner runner(*engine, InputScript::Load(VORNIK_SOURCE_CONTENT "/plays/level_1_0.input"));
  std::array<int, 2> pipe{};
  ASSERT_EQ(::pipe(pipe.data()), 0);
  pid_t scout = ::fork();
  if (scout == 0) {
    int frame = 0;
    while (frame < 60 * 60 && ReadFiles(data.path()).save == old.save) {
      runner.Step();
      ++frame;
    }
    ssize_t written = ::write(pipe[1], &frame, sizeof frame);
    ::_exit(written == sizeof frame ? 0 : 1);
  }
  int saveFrame = 0;
  ASSERT_EQ(::read(pipe[0], &saveFrame, sizeof saveFrame), static_cast<ssize_t>(sizeof saveFrame));
  ::close(pipe[0]);
  ::close(pipe[1]);
  Wait(scout);
  ASSERT_GT(saveFrame, 1);
  ASSERT_LT(saveFrame, 60 * 60) << "the play never saved";
  Restore(data.path(), old);
  for (int i = 1; i < saveFrame; ++i) runner.Step();
  ASSERT_EQ(ReadFiles(data.path()).save, old.save);

  // The files after an undisturbed save, and how long a child takes to write them.
  Clock::duration longest{};
  Files fresh;
  for (int i = 0; i < 3; ++i) {
    Restore(data.path(), old);
    Clock::time_point start = Clock::now();
    Wait(ForkFrames(runner, 1));
    longest = std::max(longest, Clock::now() - start);
    fresh = ReadFiles(data.path());
  }
  ASSERT_NE(fresh.save, old.save);
  ASSERT_NE(fresh.prefs, old.prefs);
  ASSERT_TRUE(ReadGameData(std::span(reinterpret_cast<const std::uint8_t*>(fresh.save.data()), fresh.save.size())));

  // Kills at random moments over the whole of that time (a little more, so that some
  // land after the save too).
  std::mt19937 random(14);
  std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 6 / 5);
  int saveOld = 0, saveNew = 0, prefsOld = 0, prefsNew = 0, leftTemporary = 0;
  const int iterations = Iterations();
  for (int i = 0; i < iterations; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    Restore(data.path(), old);
    const auto delay = std::chrono::microseconds(moment(random));
    pid_t child = ForkFrames(runner, 1);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    Wait(child);

    Files after = ReadFiles(data.path());
    ASSERT_TRUE(after.save == old.save || after.save == fresh.save) << "a save file that is neither";
    ASSERT_TRUE(after.prefs == old.prefs || after.prefs == fresh.prefs) << "preferences that are neither:\n"
                                                                        << after.prefs;
    (after.save == old.save ? saveOld : saveNew) += 1;
    (after.prefs == old.prefs ? prefsOld : prefsNew) += 1;
    if (Others(data.path()).empty()) continue;

    // A write was cut short: the next start removes what it left and keeps the files.
    ++leftTemporary;
    ASSERT_EQ(RunProgram("--headless --frames 1 --data-dir " + data.str()), 0);
    EXPECT_EQ(Others(data.path()), std::vector<std::string>{}) << "left after the next start";
    Files restarted = ReadFiles(data.path());
    ASSERT_EQ(restarted.save, after.save);
    ASSERT_EQ(restarted.prefs, after.prefs);
  }
  std::printf("%d kills: save old %d new %d, preferences old %d new %d, %d cut a write short\n", iterations,
              saveOld, saveNew, prefsOld, prefsNew, leftTemporary);
  // The moments spread over the save: some kills find it not begun, some finished.
  EXPECT_GT(saveOld, 0);
  EXPECT_GT(prefsNew, 0);
}

}  // namespace
}  // namespace vornik
