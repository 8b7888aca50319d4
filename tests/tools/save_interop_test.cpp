// Save files against the reference runtime's own serializer: the C# program in
// tools/nrbf-interop writes and reads the three classes with BinaryFormatter (Mono).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/progress/catalogue.h"
#include "core/progress/merge_progress.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_json.h"
#include "engine/io/files.h"
#include "support/temp_dir.h"
#include "engine/nrbf/reader.h"
#include "tools/save/save_tool.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;

// What one shell command left behind. The exit code stays -1 when the pipe can't be opened or the
// command doesn't exit normally, so a check against 0 fails in those cases too.
struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of any text: inside single quotes the shell leaves spaces, $ and
// backslashes alone. A single quote can't stand there, so it closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command, capturing its output and its error output.
ProcessResult Shell(const std::string& command, const fs::path& errFile) {
  ProcessResult run;
  // popen hands back one stream, so error output goes to a file, read after pclose has waited for
  // the command to end. The redirection is appended to the text and so binds to its last command:
  // pass a single command, not a chain.
  FILE* pipe = ::popen((command + " 2>" + Quote(errFile.string())).c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = testing::ReadText(errFile);
  return run;
}

// These names are passed as they stand to the C# program, which builds the data for each.
const char* const kCases[] = {"fractional", "more-levels", "fewer-levels", "fewer-seasons",
                              "several-seasons"};

class SaveInterop : public ::testing::Test {
 protected:
  // Runs once before the suite's tests and leaves exe_ ready to run. A failure is put into
  // problem_ rather than asserted here, so that SetUp can report it for each test.
  static void SetUpTestSuite() {
    problem_.clear();
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
      problem_ =
          "Mono is not installed (mcs and mono are needed for the save-file interoperability "
          "tests): run scripts/setup --with-test-tools, which installs mono-mcs and "
          "mono-runtime";
      return;
    }
    const fs::path source =
        fs::path(VORNIK_SOURCE_DIR) / "tools" / "nrbf-interop" / "SaveInterop.cs";
    const fs::path folder = fs::path(VORNIK_BINARY_DIR) / "nrbf-interop";
    exe_ = folder / "SaveInterop.exe";
    std::error_code ec;
    // An executable at least as new as its source is reused, which spares a compile per test
    // process. The existence check must come first, as last_write_time without an error code
    // throws on a missing file.
    if (fs::exists(exe_, ec) && fs::last_write_time(exe_) >= fs::last_write_time(source)) return;
    fs::create_directories(folder, ec);
    // Compiled under a name of its own, then renamed: test processes may run at once.
    const fs::path temp = folder / ("SaveInterop." + std::to_string(::getpid()) + ".exe");
    const fs::path log = folder / ("mcs." + std::to_string(::getpid()) + ".log");
    ProcessResult built = Shell(
        "mcs -nologo -warnaserror -out:" + Quote(temp.string()) + " " + Quote(source.string()),
        log);
    // The log can go already: Shell has copied its text into built.err.
    fs::remove(log, ec);
    if (built.exitCode != 0) {
      problem_ = "mcs failed on " + source.string() + ":\n" + built.out + built.err;
      return;
    }
    // Both names are in one folder, so the rename replaces the old file in one step and another
    // process never sees a half-written executable.
    fs::rename(temp, exe_, ec);
    if (ec) problem_ = "cannot place " + exe_.string() + ": " + ec.message();
  }

  // A fatal failure in SetUp keeps the test body from running, so a machine without Mono fails
  // these tests rather than skipping them.
  void SetUp() override { ASSERT_TRUE(problem_.empty()) << problem_; }

  // Each call overwrites the same error file, which is fine because the result holds its own copy
  // of the text.
  ProcessResult Mono(const std::vector<std::string>& args) {
    std::string command = "mono " + Quote(exe_.string());
    for (const std::string& a : args) command += " " + Quote(a);
    return Shell(command, dir_ / "mono-err.txt");
  }

  // A file written by the runtime for a named case, and the values it holds as the
  // runtime reads them back.
  struct RuntimeFile {
    Bytes bytes;
    GameData values;
  };
  // With readBack false the second Mono run is saved, but values stays default, so such callers
  // must use bytes alone. The file stays in dir_ under the case's name for later steps. Failures
  // are recorded without stopping the test, and bytes is then empty.
  RuntimeFile Written(const std::string& name, bool readBack = true) {
    const fs::path file = dir_ / (name + ".dat");
    ProcessResult w = Mono({"write", file.string(), name});
    EXPECT_EQ(w.exitCode, 0) << w.err;
    RuntimeFile result;
    Result<Bytes> bytes = ReadFile(file);
    EXPECT_TRUE(bytes) << bytes.ErrorMessage();
    if (bytes) result.bytes = *bytes;
    if (readBack) result.values = ReadByRuntime(file);
    return result;
  }

  GameData ReadByRuntime(const fs::path& file) {
    ProcessResult r = Mono({"read", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Result<GameData> values = ParseGameDataJson(r.out);
    EXPECT_TRUE(values) << values.ErrorMessage() << "\n" << r.out;
    return values ? *values : GameData{};
  }

  // Static because SetUpTestSuite has no fixture object, while GoogleTest makes a new fixture, and
  // so a new dir_, for each test.
  static std::string problem_;
  static fs::path exe_;
  testing::TempDir dir_;
};

std::string SaveInterop::problem_;
fs::path SaveInterop::exe_;

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(SaveInterop, RuntimeFilesLoadExactlyAndOurWriterMatchesTheirLayout) {
  for (const char* name : kCases) {
    SCOPED_TRACE(name);
    RuntimeFile file = Written(name);
    Result<GameData> ours = ReadGameData(file.bytes);
    ASSERT_TRUE(ours) << ours.ErrorMessage();
    EXPECT_EQ(*ours, file.values);
    EXPECT_EQ(Bits(ours->coins), Bits(file.values.coins));
    EXPECT_EQ(Bits(ours->marshmellows), Bits(file.values.marshmellows));

    // Written again under the runtime's library name, the bytes are the same.
    Result<nrbf::Graph> graph = nrbf::ReadGraph(file.bytes);
    ASSERT_TRUE(graph);
    const std::string library = graph->Root()->AsClass()->layout->library;
    Result<Bytes> rewritten = WriteGameData(*ours, library);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(*rewritten, file.bytes);
  }
  Result<GameData> fractional = ReadGameData(Written("fractional", false).bytes);
  ASSERT_TRUE(fractional);
  // 1234.75 is exact in binary; 0.1 is not, so the next check asks for the very float nearest to
  // it.
  EXPECT_EQ(fractional->coins, 1234.75f);
  EXPECT_EQ(Bits(fractional->marshmellows), Bits(0.1f));
}

// Level j of stored season s as the C# program makes it.
Level RuntimeLevel(int s, int j) {
  // For s = 1, j = 2 this gives 103, true, 5102, 3012, 3. The formulas must stay in step with the
  // C# program, or the merge test expects wrong values.
  return Level{100 * s + j + 1, (j + s) % 2 == 1, 5000 + 100 * s + j, 3000 + 10 * s + j,
               (j + s) % 4};
}

TEST_F(SaveInterop, RuntimeFilesMergeIntoTheCatalogue) {
  const GameData authored = test::SampleCatalogue();  // 3 seasons of 4 levels
  struct Case {
    const char* name;
    // Level count of each stored season, in order; it must match what the C# program writes for
    // that name.
    std::vector<std::size_t> storedLevels;
  };
  const Case cases[] = {{"fractional", {4, 4, 4}},
                        {"more-levels", {4, 6, 4}},
                        {"fewer-levels", {4, 2, 4}},
                        {"fewer-seasons", {4, 4}},
                        {"several-seasons", {1, 7, 0, 3, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<GameData> stored = ReadGameData(Written(c.name, false).bytes);
    ASSERT_TRUE(stored) << stored.ErrorMessage();
    GameData live = authored;
    MergeProgress(live, *stored);
    EXPECT_EQ(Bits(live.coins), Bits(stored->coins));
    // The merged data keeps the catalogue's shape of 3 by 4, however many seasons or levels the
    // file holds.
    ASSERT_EQ(live.seasons.size(), 3u);
    for (int s = 0; s < 3; ++s) {
      ASSERT_EQ(live.seasons[s].levels.size(), 4u);
      for (int j = 0; j < 4; ++j) {
        const Level& got = live.seasons[s].levels[j];
        const Level& design = authored.seasons[s].levels[j];
        // Season 0 is expected to keep its design even when stored. In several-seasons, season 1
        // stores 7 levels, so all four come from the file; season 2 stores none, so all keep the
        // design. The size check must precede storedLevels[s], since fewer-seasons has no entry 2.
        const bool fromFile =
            s >= 1 && std::size_t(s) < c.storedLevels.size() && std::size_t(j) < c.storedLevels[s];
        Level want = design;
        if (fromFile) {
          Level progress = RuntimeLevel(s, j);
          // Just these three fields come from the file; the other two keep the catalogue's values.
          want.isLocked = progress.isLocked;
          want.score = progress.score;
          want.starCount = progress.starCount;
        }
        EXPECT_EQ(got, want) << "season " << s << " level " << j;
      }
    }
  }
}

TEST_F(SaveInterop, RuntimeLoadsOurFilesWithEveryValue) {
  GameData data = test::SampleCatalogue();
  data.coins = 1234.75f;
  data.marshmellows = 0.1f;
  // UTF-8 sequences of two, three and four bytes, then quotes and a backslash, which must also
  // survive the JSON that the C# program prints. The literal is split because the e would
  // otherwise be read as a further hex digit of \x9f.
  data.seasons[0].seasonName =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x9d\x84 \xf0\x9f\x98\x80 \"q\" \\";
  // Both ends of the int range and a negative number, then an empty level list and a season with
  // an empty name.
  data.seasons[1].levels[1] = Level{INT32_MIN, true, INT32_MAX, -7, 3};
  data.seasons[2].levels.clear();
  data.seasons.push_back(Season{"", {Level{1, false, 2, 3, 1}}});
  Result<Bytes> bytes = WriteGameData(data);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(WriteFileAtomic(dir_ / "ours.dat", *bytes));
  GameData back = ReadByRuntime(dir_ / "ours.dat");
  EXPECT_EQ(back, data);
  EXPECT_EQ(Bits(back.marshmellows), Bits(0.1f));
}

TEST_F(SaveInterop, SaveToolDumpsRuntimeFilesAndWritesFilesTheRuntimeReads) {
  RuntimeFile file = Written("several-seasons");
  std::ostringstream out, err;
  ASSERT_EQ(RunSaveDump((dir_ / "several-seasons.dat").string(), out, err), SaveToolOk)
      << err.str();
  Result<GameData> dumped = ParseGameDataJson(out.str());
  ASSERT_TRUE(dumped) << dumped.ErrorMessage();
  EXPECT_EQ(*dumped, file.values);

  // The dump is fed back unchanged, so the tool's output must also be valid input for its writer.
  // The last check compares values, not bytes.
  testing::WriteText(dir_ / "edited.json", out.str());
  ASSERT_EQ(RunSaveWrite((dir_ / "edited.json").string(), (dir_ / "tool.dat").string(), err),
            SaveToolOk)
      << err.str();
  EXPECT_EQ(ReadByRuntime(dir_ / "tool.dat"), file.values);
}

}  // namespace
}  // namespace vornik
