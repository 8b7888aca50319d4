/*
 * Takes the lock of one folder three times within a process: the second attempt runs out of
 * patience while the first lock is held, and the third succeeds once it is destroyed. A missing
 * folder is reported by its path.
 */
#include "engine/io/folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vornik {
namespace {

using ::testing::HasSubstr;

// Each Take opens the folder anew, so two takes in one process are two games.
TEST(FolderLock, ASecondGameWaitsForTheTurnAndGivesUpAfterItsPatience) {
  testing::TempDir dir;
  std::optional<FolderLock> first;
  {
    Result<FolderLock> taken = FolderLock::Take(dir.path());
    ASSERT_TRUE(taken) << taken.ErrorMessage();
    EXPECT_TRUE(taken->Held());
    // Moving the lock out of the block keeps it held after `taken` is destroyed; if the moved-from
    // object released it, the second Take would succeed.
    first.emplace(std::move(*taken));
  }
  Result<FolderLock> second = FolderLock::Take(dir.path(), std::chrono::milliseconds(30));
  ASSERT_FALSE(second);
  EXPECT_THAT(second.ErrorMessage(), HasSubstr("another game has held the folder " + dir.str()));
  first.reset();
  Result<FolderLock> third = FolderLock::Take(dir.path(), std::chrono::milliseconds(30));
  EXPECT_TRUE(third) << "released with the first game's turn: " << third.ErrorMessage();
  EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{}) << "the lock leaves no file behind";
}

TEST(FolderLock, AMissingFolderIsAnErrorNamingIt) {
  testing::TempDir dir;
  Result<FolderLock> taken = FolderLock::Take(dir / "no-such-folder");
  ASSERT_FALSE(taken);
  EXPECT_THAT(taken.ErrorMessage(), HasSubstr(dir.str() + "/no-such-folder"));
}

}  // namespace
}  // namespace vornik
