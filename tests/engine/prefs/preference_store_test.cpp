/*
 * Drives a preference store through its file: values are set in memory, Flush writes them out and
 * Load in another store reads them back. Load returns nothing when all is well or the file does
 * not exist, and a message otherwise. The failures fall into two groups. A file with bad content
 * or too large is renamed and no longer stands in the way of Flush, while one that cannot be read
 * stays in place and makes Flush refuse.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/io/files.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

using testing::Entries;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "preferences.txt"; }
  // Each test has its own folder, so the listings below show exactly what the store left there.
  TempDir dir_;
};

TEST_F(PreferenceStoreTest, FirstLaunchHasNoKeysAndReportsNothing) {
  PreferenceStore store(File());
  EXPECT_EQ(store.Load(), std::nullopt);
  EXPECT_FALSE(store.HasKey("micSensPref"));
  EXPECT_EQ(store.GetFloat("micSensPref", 60.0f), 60.0f);
  EXPECT_EQ(store.GetInt("autoAim", 0), 0);
  // Loading and reading defaults must not create the file.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PreferenceStoreTest, EveryValueAndKeySurvivesFlushAndLoad) {
  // The keys hold what could break a line-based format: spaces, line breaks, tabs, backslashes, no
  // characters at all and bytes beyond ASCII. The key \x41 is a backslash followed by x41 and must
  // not come back as the letter A.
  const std::string keys[] = {"autoAim", "with space", "line\nbreak", "back\\slash",
                              "",        "Grüße",      "\\x41",       "tab\t"};
  // 1e-45f rounds to the smallest positive float, and the rest reach the largest value, both
  // infinities and the negative zero.
  const float floats[] = {60.0f,
                          0.1f,
                          -0.0f,
                          1e-45f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  // Odd positions get the smallest int; even ones count down from the largest, as 2147483645 for
  // position 2, so both ends of the range are stored.
  auto intFor = [](std::size_t i) { return i % 2 ? INT32_MIN : INT32_MAX - std::int32_t(i); };
  PreferenceStore store(File());
  for (std::size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], intFor(i));
  for (std::size_t i = 0; i < std::size(floats); ++i)
    store.SetFloat("f" + std::to_string(i), floats[i]);
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(store.Flush());

  PreferenceStore back(File());
  ASSERT_EQ(back.Load(), std::nullopt);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(back.GetInt(keys[i], 7), intFor(i)) << keys[i];
  }
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The bits are compared because == treats -0.0 and 0.0 as equal, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.GetFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(floats[i]));
  }
  // NaN is unequal even to itself, so it is kept out of the array and tested separately.
  EXPECT_TRUE(std::isnan(back.GetFloat("nan")));
  EXPECT_EQ(back.Serialize(), store.Serialize());
}

TEST_F(PreferenceStoreTest, FileIsReadableText) {
  PreferenceStore store(File());
  store.SetInt("muteSound", 1);
  store.SetFloat("micSensPref", 60.5f);
  store.SetInt("odd key", -3);
  ASSERT_TRUE(store.Flush());
  // The order is by key, not by the order of setting: muteSound was set first but comes second. A
  // space separates the fields of a line, so the one inside a key is written as \x20.
  EXPECT_EQ(ReadText(File()),
            "vornik-preferences 1\n"
            "micSensPref float 60.5\n"
            "muteSound int 1\n"
            "odd\\x20key int -3\n");
}

TEST_F(PreferenceStoreTest, ValueOfTheOtherTypeReadsAsTheDefault) {
  PreferenceStore store(File());
  store.SetFloat("micSensPref", 75.0f);
  store.SetInt("autoAim", 1);
  // The stored 75 is not converted: the caller gets its default, while HasKey still reports the
  // key.
  EXPECT_EQ(store.GetInt("micSensPref", -1), -1);
  EXPECT_EQ(store.GetFloat("autoAim", 2.5f), 2.5f);
  EXPECT_TRUE(store.HasKey("micSensPref"));
  store.SetInt("micSensPref", 3);  // a key changes its type when set again
  EXPECT_EQ(store.GetInt("micSensPref", -1), 3);
  store.DeleteKey("micSensPref");
  EXPECT_FALSE(store.HasKey("micSensPref"));
  EXPECT_EQ(store.GetInt("micSensPref", -1), -1);
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideReportedWithItsLineAndDefaultsUsed) {
  struct Case {
    const char* text;
    int line;
  };
  // Each text has one fault and the line it must be reported on. 2147483648 is one more than an
  // int holds, a repeated key is reported at its second line, and both a missing last newline and
  // a carriage return count as damage.
  const Case cases[] = {
      {"", 1},
      {"preferences\nautoAim int 1\n", 1},
      {"vornik-preferences 1\nautoAim int 1\nmuteSound 1\n", 3},
      {"vornik-preferences 1\nautoAim int 2147483648\n", 2},
      {"vornik-preferences 1\nautoAim int 1.5\n", 2},
      {"vornik-preferences 1\nmicSensPref float sixty\n", 2},
      {"vornik-preferences 1\nautoAim bool 1\n", 2},
      {"vornik-preferences 1\nautoAim int 1\nautoAim int 0\n", 3},
      {"vornik-preferences 1\nbad\\q int 1\n", 2},
      {"vornik-preferences 1\nautoAim int 1", 2},
      {"vornik-preferences 1\nautoAim int 1\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    const auto file = dir / "preferences.txt";
    WriteText(file, c.text);
    PreferenceStore store(file);
    // A value set before loading shows that a failed Load also empties what was in memory.
    store.SetInt("stale", 1);
    std::optional<std::string> message = store.Load();
    ASSERT_TRUE(message);
    EXPECT_THAT(*message, StartsWith(file.string() + ":" + std::to_string(c.line) + ": "));
    EXPECT_THAT(*message, HasSubstr("kept it as"));
    // Some of the texts have a correct autoAim line before the fault; it must not survive, so a
    // damaged file counts for nothing as a whole.
    EXPECT_FALSE(store.HasKey("autoAim"));
    EXPECT_FALSE(store.HasKey("stale"));
    // The damaged file is still there under its new name, unchanged.
    auto names = Entries(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_THAT(names[0], StartsWith("preferences.txt.damaged-"));
    EXPECT_EQ(ReadText(dir / names[0]), c.text);
    // The next flush writes a fresh file beside it.
    ASSERT_TRUE(store.Flush());
    // The renamed file and the new one; the fresh write must not take the damaged copy's place.
    EXPECT_EQ(Entries(dir.path()).size(), 2u);
  }
}

TEST_F(PreferenceStoreTest, AFileOutOfReachIsLeftAsItIsAndNeverWrittenOver) {
  // A folder in the file's place stands for every file that exists but cannot be read
  // (root, who runs the tests here, can read a file without permissions).
  std::filesystem::create_directories(File() / "keep");
  PreferenceStore store(File());
  std::optional<std::string> message = store.Load();
  ASSERT_TRUE(message);
  EXPECT_THAT(*message, HasSubstr(File().string() + " cannot be read: it is a folder"));
  EXPECT_THAT(*message, HasSubstr("leaving the file as it is"));
  EXPECT_EQ(store.GetInt("autoAim", 7), 7);
  // Setting still works in memory; it is the Flush after the failed Load that must refuse.
  store.SetInt("autoAim", 1);
  Status s = store.Flush();
  ASSERT_FALSE(s);
  EXPECT_THAT(s.ErrorMessage(), HasSubstr("not written over"));
  EXPECT_THAT(Entries(dir_.path()), ElementsAre("preferences.txt"));
  EXPECT_THAT(Entries(File()), ElementsAre("keep"));
}

TEST_F(PreferenceStoreTest, AFileBeyondTheSizeLimitIsKeptAsideUnread) {
  {
    std::ofstream big(File(), std::ios::binary);
    big << "vornik-preferences 1\n";
  }
  // One byte over the limit, the smallest size that must be refused. The header is valid, and the
  // message checked below must name the size, not a bad line.
  std::filesystem::resize_file(File(), kMaxStoredFileBytes + 1);
  PreferenceStore store(File());
  std::optional<std::string> message = store.Load();
  ASSERT_TRUE(message);
  EXPECT_THAT(*message, HasSubstr("larger than 1048576 bytes"));
  EXPECT_THAT(*message, HasSubstr("kept it as"));
  ASSERT_TRUE(store.Flush()) << "a damaged file kept aside does not block the next write";
  EXPECT_EQ(Entries(dir_.path()).size(), 2u);
}

TEST_F(PreferenceStoreTest, FlushCreatesTheFolderAndAFailedFlushKeepsTheOldFile) {
  PreferenceStore nested(dir_ / "config" / "vornik" / "preferences.txt");
  nested.SetInt("rateCompleted", 1);
  ASSERT_TRUE(nested.Flush());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "config" / "vornik" / "preferences.txt"));

  // A folder standing where the file should go cannot be replaced.
  std::filesystem::create_directories(File() / "keep");
  // No Load here, unlike the test of the file out of reach: the failure must come from the write
  // itself.
  PreferenceStore blocked(File());
  blocked.SetInt("autoAim", 1);
  Status s = blocked.Flush();
  ASSERT_FALSE(s);
  EXPECT_THAT(s.ErrorMessage(), HasSubstr(File().string()));
  EXPECT_TRUE(std::filesystem::is_directory(File() / "keep"));
  // No other entry means that the failed write left no temporary file behind.
  EXPECT_THAT(Entries(dir_.path()), ElementsAre("config", "preferences.txt"));
}

}  // namespace
}  // namespace vornik
