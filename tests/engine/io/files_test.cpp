/*
 * Exercises reading, replacing, setting aside and observing files on a real file system, each test
 * in a temporary folder of its own. Most tests check three things together: the returned status,
 * the words of its message, and the folder's listing afterwards, which would show a stray
 * temporary file or a lost original. FIFOs, folders and device nodes stand in for paths that are
 * not ordinary files. The change observer outlives the call that sets it, so the test that
 * installs one also clears it.
 */
#include "engine/io/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

#include "support/temp_dir.h"

namespace vornik {
namespace {

using testing::Entries;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(WriteFileAtomic, CreatesThenReplacesWholeFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto file = dir / "save.dat";
  // The first content is the longer one on purpose: writing "short" over it in place without
  // truncating would leave its tail behind.
  ASSERT_TRUE(WriteFileAtomic(file, BytesOf("a long first content")));
  ASSERT_TRUE(WriteFileAtomic(file, BytesOf("short")));
  EXPECT_EQ(ReadText(file), "short");
  EXPECT_THAT(Entries(dir.path()), ElementsAre("save.dat"));

  Result<Bytes> back = ReadFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, BytesOf("short"));
}

TEST(WriteFileAtomic, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  const auto file = dir / "preferences.txt";
  WriteText(file, "old");
  ::chmod(file.c_str(), 0600);
  // A temporary file renamed over the old one brings its own mode with it, so the 0600 set above
  // survives only if the write carries it over.
  ASSERT_TRUE(WriteFileAtomic(file, BytesOf("new")));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WriteFileAtomic, FailureLeavesTheOldContentAndNoTemporaryFile) {
  TempDir dir;
  // A folder in the way: the final rename fails after the data has been written.
  const auto blocked = dir / "blocked";
  std::filesystem::create_directories(blocked / "inside");
  Status s = WriteFileAtomic(blocked, BytesOf("data"));
  ASSERT_FALSE(s);
  EXPECT_THAT(s.ErrorMessage(), HasSubstr(blocked.string()));
  // The folder in the way must keep its contents too: a write that cleared the target before
  // renaming would lose "inside".
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
  EXPECT_THAT(Entries(dir.path()), ElementsAre("blocked"));

  // A missing folder: nothing can be created.
  Status missing = WriteFileAtomic(dir / "no-such-folder" / "save.dat", BytesOf("x"));
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.ErrorMessage(), HasSubstr("no-such-folder"));
}

TEST(RemoveInterruptedWrites, RemovesOnlyTheTemporaryFilesOfThatFile) {
  TempDir dir;
  const auto file = dir / "save.dat";
  WriteText(file, "kept");
  // A leftover is a dot, the file's name, ".tmp-" and six characters. The first two names fit.
  // "short" has only five characters, the fourth name belongs to other.dat, and the last lacks the
  // leading dot, so a user's file of that name is kept.
  for (const char* name : {".save.dat.tmp-a1B2c3", ".save.dat.tmp-zzzzzz", ".save.dat.tmp-short",
                           ".other.dat.tmp-a1B2c3", "save.dat.tmp-a1B2c3"})
    WriteText(dir / name, "x");
  // "folder" is six characters long, so the name fits the pattern; it is kept because it is a
  // directory.
  std::filesystem::create_directory(dir / ".save.dat.tmp-folder");
  EXPECT_EQ(RemoveInterruptedWrites(file), 2);
  EXPECT_THAT(Entries(dir.path()), ElementsAre(".other.dat.tmp-a1B2c3", ".save.dat.tmp-folder", ".save.dat.tmp-short",
                                               "save.dat", "save.dat.tmp-a1B2c3"));
  EXPECT_EQ(ReadText(file), "kept");
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(RemoveInterruptedWrites(dir / "missing" / "save.dat"), 0);
}

TEST(ReadFile, NamesTheFileWhenItCannotBeRead) {
  TempDir dir;
  Result<Bytes> r = ReadFile(dir / "missing.dat");
  ASSERT_FALSE(r);
  EXPECT_THAT(r.ErrorMessage(), HasSubstr((dir / "missing.dat").string()));
  EXPECT_THAT(r.ErrorMessage(), HasSubstr("No such file"));
}

TEST(FileExists, TrueOnlyForFiles) {
  TempDir dir;
  WriteText(dir / "file", "x");
  EXPECT_TRUE(FileExists(dir / "file"));
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir / "missing"));
}

TEST(ReadFile, StopsAtTheLimitOnAFileThatNeverEnds) {
  // Reading /dev/zero never reaches an end, so the limit has to be applied to the bytes as they
  // arrive; waiting for the end of the file first would never return.
  Result<Bytes> r = ReadFile("/dev/zero", 4096);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.ErrorMessage(), HasSubstr("/dev/zero: larger than 4096 bytes"));
}

TEST(ReadStoredFile, TellsAFirstLaunchAFileOutOfReachAndADamagedOneApart) {
  TempDir dir;
  WriteText(dir / "save.dat", "12345");
  WriteText(dir / "big.dat", "123456789");
  std::filesystem::create_directories(dir / "folder.dat" / "inside");
  std::filesystem::create_symlink("/dev/zero", dir / "device.dat");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
  using State = StoredFile::State;
  struct Case {
    const char* name;
    State state;
    const char* problem;
  };
  const Case cases[] = {
      {"missing.dat", State::Missing, ""},
      {"save.dat", State::Read, ""},
      {"big.dat", State::TooLarge, "big.dat: larger than 8 bytes"},
      {"folder.dat", State::Unreadable, "folder.dat cannot be read: it is a folder, not a file"},
      {"device.dat", State::Unreadable, "device.dat cannot be read: it is not a regular file"},
      {"fifo.dat", State::Unreadable, "fifo.dat cannot be read: it is not a regular file"},  // never blocks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a limit of 8 bytes, the 5 bytes of save.dat fit and the 9 bytes of big.dat are one too
    // many.
    StoredFile f = ReadStoredFile(dir / c.name, 8);
    EXPECT_EQ(f.state, c.state);
    EXPECT_THAT(f.problem, HasSubstr(c.problem));
    if (c.state == State::Read) {
      EXPECT_EQ(f.bytes, BytesOf("12345"));
    }
  }
  EXPECT_THAT(Entries(dir.path()), ElementsAre("big.dat", "device.dat", "fifo.dat", "folder.dat", "save.dat"))
      << "reading changes nothing";
}

TEST(ReadStoredFile, AFileWithoutReadPermissionIsOutOfReach) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteText(dir / "save.dat", "x");
  ::chmod((dir / "save.dat").c_str(), 0);
  StoredFile f = ReadStoredFile(dir / "save.dat");
  // The state must not be Missing: a caller that took this for a first launch could start afresh
  // over a file that still exists.
  EXPECT_EQ(f.state, StoredFile::State::Unreadable);
  EXPECT_THAT(f.problem, HasSubstr("Permission denied"));
}

// 2024-01-02 03:04:05 UTC.
const auto kWhen = std::chrono::system_clock::from_time_t(1704164645);

TEST(KeepAside, RenamesWithTimestampAndNeverReplacesAnEarlierCopy) {
  TempDir dir;
  const auto file = dir / "save.dat";
  // The stamp is kWhen in UTC, so the expected name is the same in whatever time zone the test
  // runs.
  const std::string stamp = "save.dat.damaged-20240102-030405";
  struct Case {
    std::string content;
    std::string expectedName;
  };
  // The same second three times: the earlier copies must survive unchanged.
  const Case cases[] = {{"first", stamp}, {"second", stamp + "-1"}, {"third", stamp + "-2"}};
  // Each round writes save.dat anew and moves it away under the same time. The first takes the
  // bare stamp, the second finds it taken and gets "-1", the third "-2".
  for (const Case& c : cases) {
    WriteText(file, c.content);
    Result<std::filesystem::path> aside = KeepAside(file, kWhen);
    ASSERT_TRUE(aside) << aside.ErrorMessage();
    EXPECT_EQ(aside->filename(), c.expectedName);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // Read back only after the last round, so that a later copy replacing an earlier one would show.
  for (const Case& c : cases) EXPECT_EQ(ReadText(dir / c.expectedName), c.content);
}

TEST(KeepAside, FailsForAMissingFile) {
  TempDir dir;
  Result<std::filesystem::path> aside = KeepAside(dir / "gone.dat", kWhen);
  ASSERT_FALSE(aside);
  EXPECT_THAT(aside.ErrorMessage(), HasSubstr("gone.dat"));
  // The failed call must not leave an empty copy behind either.
  EXPECT_TRUE(Entries(dir.path()).empty());
}

// The browser stores its files after each change; a failed write changes nothing.
TEST(FileChangeObserver, HearsEachWriteAndKeepAsideButNoFailure) {
  TempDir dir;
  int changes = 0;
  SetFileChangeObserver([&] { ++changes; });
  ASSERT_TRUE(WriteFileAtomic(dir / "save.dat", BytesOf("one")));
  EXPECT_EQ(changes, 1);
  ASSERT_FALSE(WriteFileAtomic(dir / "no-such-folder" / "save.dat", BytesOf("x")));
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(KeepAside(dir / "save.dat"));
  EXPECT_EQ(changes, 2);
  // The call above has moved save.dat away, so this one finds no file, fails and is not reported.
  ASSERT_FALSE(KeepAside(dir / "save.dat"));
  EXPECT_EQ(changes, 2);
  // The observer holds a reference to the local counter, so it must be cleared before the test
  // ends; a later write would otherwise call it with the counter gone.
  SetFileChangeObserver({});
  ASSERT_TRUE(WriteFileAtomic(dir / "save.dat", BytesOf("two")));
  EXPECT_EQ(changes, 2);
}

// A file the user names: replaced when it is a file, written into when it is a
// device, refused when it is anything else; never turned into something it was not.
TEST(WriteOutputFile, ReplacesFilesWritesDevicesInPlaceAndRefusesTheRest) {
  TempDir dir;
  const auto file = dir / "play.input";
  ASSERT_TRUE(WriteOutputFile(file, BytesOf("one")));
  ASSERT_TRUE(WriteOutputFile(file, BytesOf("two")));
  EXPECT_EQ(ReadText(file), "two");

  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder");
  // Nobody reads from the FIFO, so a blocking open for writing would hang here; the refusal has to
  // come before that.
  for (const auto& target : {fifo, dir / "folder"}) {
    Status written = WriteOutputFile(target, BytesOf("x"));
    ASSERT_FALSE(written) << target;
    EXPECT_THAT(written.ErrorMessage(), HasSubstr("not writing " + target.string()));
    EXPECT_THAT(written.ErrorMessage(), HasSubstr("left as it is"));
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still a FIFO";
  EXPECT_THAT(Entries(dir.path()), ElementsAre("fifo", "folder", "play.input")) << "no temporary file left";

  // A device the test makes itself (root only), the same device as /dev/null.
  const auto device = dir / "null";
  // mknod fails without the privilege to make devices, and the block is then skipped. The check
  // inside tells writing through the node from renaming a regular file over it, which would also
  // report success.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_TRUE(WriteOutputFile(device, BytesOf("into the void")));
    ASSERT_EQ(::stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still a device";
  }

  // A device that is always full: the write fails and says so.
  Status full = WriteOutputFile("/dev/full", BytesOf("nowhere to go"));
  ASSERT_FALSE(full);
  EXPECT_THAT(full.ErrorMessage(), HasSubstr("cannot write /dev/full: No space left on device"));
}

}  // namespace
}  // namespace vornik
