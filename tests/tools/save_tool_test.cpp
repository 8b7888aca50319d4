/*
 * Runs the save tool's dump and write commands as plain functions on files in a temporary folder,
 * with string streams in place of the terminal. The tests start from Sample, stored as a save by
 * WriteSave or as JSON text, and check the returned code, the messages and what is left on disk.
 * Results are read back and compared as GameData, so layout and formatting may change without
 * breaking them.
 */
#include "tools/save/save_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/progress/catalogue.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_json.h"
#include "engine/io/files.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

using testing::ReadText;
using testing::TempDir;
using testing::WriteText;
using ::testing::HasSubstr;

// Puts progress on top of the catalogue, so a round trip that lost it would show. The coins have a
// fraction that a float holds exactly, which lets the tests compare with ==.
GameData Sample() {
  GameData data = test::SampleCatalogue();
  data.coins = 99.5f;
  data.seasons[1].levels[0] = Level{12, false, 2000, 1800, 3};
  return data;
}

// A failed ASSERT leaves only this helper, not the test that called it.
void WriteSave(const std::filesystem::path& file, const GameData& data) {
  Result<Bytes> bytes = WriteGameData(data);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(WriteFileAtomic(file, *bytes));
}

TEST(SaveDump, PrintsTheFileAsJson) {
  TempDir dir;
  WriteSave(dir / "progress.dat", Sample());
  std::ostringstream out, err;
  EXPECT_EQ(RunSaveDump((dir / "progress.dat").string(), out, err), SaveToolOk);
  EXPECT_EQ(err.str(), "");
  Result<GameData> printed = ParseGameDataJson(out.str());
  ASSERT_TRUE(printed) << printed.ErrorMessage();
  EXPECT_EQ(*printed, Sample());
}

TEST(SaveDump, DamagedOrMissingFilesAreErrorsThatSayWhere) {
  TempDir dir;
  const auto file = dir / "progress.dat";
  WriteSave(file, Sample());
  std::string bytes = ReadText(file);
  // Counted from zero, so bytes 0 to 16 stay intact. The message expected below repeats this
  // offset and this value.
  bytes[17] = 0x63;  // the record after the header
  WriteText(file, bytes);
  std::ostringstream out, err;
  EXPECT_EQ(RunSaveDump(file.string(), out, err), SaveToolBadData);
  // A failed dump prints no partial JSON that a script might take for a whole one.
  EXPECT_EQ(out.str(), "");
  EXPECT_THAT(err.str(), HasSubstr(file.string()));
  EXPECT_THAT(err.str(), HasSubstr("offset 17: expected a record type, found 0x63"));

  // Fresh streams, as the old ones still hold the first message.
  std::ostringstream out2, err2;
  EXPECT_EQ(RunSaveDump((dir / "missing.dat").string(), out2, err2), SaveToolIoError);
  EXPECT_THAT(err2.str(), HasSubstr("missing.dat"));
}

TEST(SaveWrite, WritesTheSaveFileFromJsonFileOrStandardInput) {
  TempDir dir;
  const std::string json = GameDataToJson(Sample()).dump(2);
  WriteText(dir / "progress.json", json);
  std::ostringstream err;
  ASSERT_EQ(RunSaveWrite((dir / "progress.json").string(), (dir / "a.dat").string(), err),
            SaveToolOk)
      << err.str();

  std::istringstream in(json);
  // The name "-" makes the tool read std::cin, so its buffer is swapped for the text.
  std::streambuf* old = std::cin.rdbuf(in.rdbuf());
  int code = RunSaveWrite("-", (dir / "b.dat").string(), err);
  // Put back before the ASSERT, which may return early and leave std::cin on a destroyed buffer.
  std::cin.rdbuf(old);
  ASSERT_EQ(code, SaveToolOk) << err.str();

  for (const char* name : {"a.dat", "b.dat"}) {
    Result<Bytes> bytes = ReadFile(dir / name);
    ASSERT_TRUE(bytes);
    Result<GameData> back = ReadGameData(*bytes);
    ASSERT_TRUE(back) << back.ErrorMessage();
    EXPECT_EQ(*back, Sample()) << name;
  }
}

TEST(SaveWrite, InvalidJsonOrAnUnwritablePlaceLeavesTheOldFile) {
  TempDir dir;
  const auto save = dir / "progress.dat";
  WriteSave(save, Sample());
  const std::string before = ReadText(save);
  // Valid JSON whose season lacks "levels", so the fault is in the content and the message can
  // give its path.
  WriteText(dir / "bad.json", R"({"coins":1,"marshmellows":0,"seasons":[{"seasonName":"a"}]})");
  std::ostringstream err;
  EXPECT_EQ(RunSaveWrite((dir / "bad.json").string(), save.string(), err), SaveToolBadData);
  EXPECT_THAT(err.str(), HasSubstr("bad.json: JSON /seasons/0: expected the key \"levels\""));
  // The old save must match byte for byte, so input has to be checked before the target is
  // touched.
  EXPECT_EQ(ReadText(save), before);

  // Good input this time, so only the folder that does not exist can cause the failure.
  WriteText(dir / "good.json", GameDataToJson(Sample()).dump());
  std::ostringstream err2;
  EXPECT_EQ(
      RunSaveWrite((dir / "good.json").string(), (dir / "no-folder" / "x.dat").string(), err2),
      SaveToolIoError);
  EXPECT_THAT(err2.str(), HasSubstr("no-folder"));
}

// The tool writes no save the game would not read: beyond the size limit it keeps a
// file aside unread. Nothing is written then.
TEST(SaveWrite, RefusesASaveBeyondTheSizeTheGameReads) {
  TempDir dir;
  GameData huge = Sample();
  // The name alone fills the limit, so the rest of the save pushes it over.
  huge.seasons[1].seasonName = std::string(kMaxStoredFileBytes, 'x');
  WriteText(dir / "in.json", GameDataToJson(huge).dump());
  std::ostringstream err;
  EXPECT_EQ(RunSaveWrite((dir / "in.json").string(), (dir / "out.dat").string(), err), SaveToolBadData);
  // The actual size is left out of the expected text, as it depends on the save format.
  EXPECT_THAT(err.str(), HasSubstr((dir / "in.json").string() + ": the save file would be "));
  EXPECT_THAT(err.str(), HasSubstr("larger than the 1048576 the game reads"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));
}

}  // namespace
}  // namespace vornik
