/*
 * Checks how the data and config folders are worked out from a plain set of inputs (an override,
 * two XDG values and a home folder) and how they come to exist on disk. Resolve only computes the
 * two paths or fails with a message; the Ensure calls then create one folder each. The inputs are
 * passed in as values, so the cases need no change to the environment.
 */
#include "engine/io/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vornik {
namespace {

using ::testing::HasSubstr;

// One row of the table: the inputs and the two paths they must lead to. When data is null, config
// is not looked at.
struct FolderCase {
  const char* name;
  DataFolderDef def;
  const char* data;  // expected; nullptr: resolving fails
  const char* config;
};

// Each folder falls back to home separately, and "vornik" is added to the base but not to an
// override, which is used as it stands for both. One folder without a base fails the whole: with
// no home and only the config value set, there is no result at all. An override that is present
// but empty is an error too, not a fall back to the defaults.
TEST(DataFolder, ResolvesAfterTheXdgRulesOrTheOverride) {
  const FolderCase cases[] = {
      {"defaults under home",
       {std::nullopt, "", "", "/home/p"},
       "/home/p/.local/share/vornik",
       "/home/p/.config/vornik"},
      {"xdg folders",
       {std::nullopt, "/xdg/data", "/xdg/conf", "/home/p"},
       "/xdg/data/vornik",
       "/xdg/conf/vornik"},
      {"relative xdg values are ignored",
       {std::nullopt, "rel/data", "rel/conf", "/home/p"},
       "/home/p/.local/share/vornik",
       "/home/p/.config/vornik"},
      {"override takes both",
       {"/tmp/run1", "/xdg/data", "/xdg/conf", "/home/p"},
       "/tmp/run1",
       "/tmp/run1"},
      {"xdg without home",
       {std::nullopt, "/xdg/data", "/xdg/conf", ""},
       "/xdg/data/vornik",
       "/xdg/conf/vornik"},
      {"no home, no xdg", {std::nullopt, "", "/xdg/conf", ""}, nullptr, nullptr},
      {"empty override", {std::filesystem::path(), "", "", "/home/p"}, nullptr, nullptr},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result<DataFolder> folder = DataFolder::Resolve(c.def);
    if (!c.data) {
      EXPECT_FALSE(folder);
      continue;
    }
    ASSERT_TRUE(folder) << folder.ErrorMessage();
    EXPECT_EQ(folder->DataDir(), c.data);
    EXPECT_EQ(folder->ConfigDir(), c.config);
  }
}

TEST(DataFolder, MissingHomeSuggestsTheDataDirFlag) {
  Result<DataFolder> folder = DataFolder::Resolve({std::nullopt, "", "", ""});
  ASSERT_FALSE(folder);
  EXPECT_THAT(folder.ErrorMessage(), HasSubstr("--data-dir"));
}

// Home is left empty, which works because both XDG values are absolute paths inside the temporary
// folder.
TEST(DataFolder, CreatesFoldersOnlyWhenAsked) {
  testing::TempDir dir;
  Result<DataFolder> folder =
      DataFolder::Resolve({std::nullopt, (dir / "data").string(), (dir / "conf").string(), ""});
  ASSERT_TRUE(folder);
  EXPECT_FALSE(std::filesystem::exists(folder->DataDir()));
  Result<std::filesystem::path> data = folder->EnsureDataDir();
  ASSERT_TRUE(data) << data.ErrorMessage();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "vornik"));
  // Creating the data folder must leave the config folder alone, its parent included. Each Ensure
  // call makes the missing parents of its own path.
  EXPECT_FALSE(std::filesystem::exists(dir / "conf"));
  ASSERT_TRUE(folder->EnsureConfigDir());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "conf" / "vornik"));
}

// A plain file holds the name, so no folder can be made there; the message has to give the full
// path.
TEST(DataFolder, AFileInThePlaceOfTheFolderIsAnError) {
  testing::TempDir dir;
  testing::WriteText(dir / "taken", "x");
  Result<std::filesystem::path> r = EnsureFolder(dir / "taken");
  ASSERT_FALSE(r);
  EXPECT_THAT(r.ErrorMessage(), HasSubstr((dir / "taken").string()));
}

}  // namespace
}  // namespace vornik
