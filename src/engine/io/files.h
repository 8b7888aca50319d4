#pragma once
// File helpers for the game's persistent files (save file, preferences). A write
// either replaces the whole file or leaves the old one as it was; a damaged file is
// renamed aside, never deleted and never overwritten.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/io/result.h"

namespace vornik {

using Bytes = std::vector<std::uint8_t>;

/// True when a regular file (or a link to one) exists at path.
bool FileExists(const std::filesystem::path& path);

/// The largest save or preference file the game reads: far beyond any real one (a
/// full catalogue is a few kilobytes), small enough that refusing a hostile file costs
/// nothing.
inline constexpr std::size_t kMaxStoredFileBytes = std::size_t{1} << 20;

/// Reads the whole file, at most maxBytes of it: a longer file (or a device that never
/// ends) is an error. The error names the file and the system's reason.
Result<Bytes> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxStoredFileBytes);

/// A save or preference file as start-up finds it.
struct StoredFile {
  enum class State {
    Missing,     ///< nothing at the path: the first launch
    Read,        ///< bytes holds the whole file
    Unreadable,  ///< something is there that cannot be read (permissions, a folder, a
                 ///< device): not a damaged file; it must be left where it is
    TooLarge,    ///< a file beyond the size limit: not one the game wrote (damaged)
  };
  State state = State::Missing;
  Bytes bytes;
  std::string problem;  ///< Unreadable and TooLarge: names the file and the reason
};

/// Reads a stored file without ever blocking on it (a FIFO or device in its place is
/// Unreadable) and without holding more than maxBytes of it in memory.
StoredFile ReadStoredFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxStoredFileBytes);

/// Replaces path with bytes atomically: writes a temporary file in the same folder,
/// flushes it to the disk, renames it over path and flushes the folder. On any
/// failure the temporary file is removed and the old file is untouched. The folder
/// must exist.
Status WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Writes a file the user named (a recorded play, a screenshot, a save made by the
/// save tool): a regular file or a new name is replaced atomically (WriteFileAtomic);
/// a character device (/dev/null, /dev/stdout, a terminal) is written into in place
/// and stays what it is; anything else that exists there (a folder, a FIFO, a socket,
/// a block device) is refused and left untouched. Every failure, a short write to a
/// device included, is an error naming the file.
Status WriteOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Removes what an interrupted WriteFileAtomic of path left beside it (its temporary
/// files, ".<name>.tmp-XXXXXX"): called at start-up, before the file is read, when no
/// write of it can be under way. Returns how many were removed.
int RemoveInterruptedWrites(const std::filesystem::path& path);

/// Renames a damaged file to "<name>.damaged-YYYYMMDD-HHMMSS" (UTC, so that names
/// sort in time order whatever the time zone), adding "-1", "-2", ... when that
/// name is taken. An existing file is never replaced. Returns the new path.
Result<std::filesystem::path> KeepAside(
    const std::filesystem::path& path,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

/// Called after each change that WriteFileAtomic or KeepAside made, once it is in
/// place. A platform whose files are a working copy of persistent storage (the
/// browser's) stores them then. One observer for the process; an empty one removes it.
void SetFileChangeObserver(std::function<void()> observer);

}  // namespace vornik
