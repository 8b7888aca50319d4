#pragma once
// Turns between games that share a folder: an advisory lock on the folder itself,
// held while a game reads and rewrites a stored file there, so that one game's
// read-merge-write never interleaves with another's. Advisory: a program that does
// not take it is not held back.
#include <chrono>
#include <filesystem>

#include "engine/io/result.h"

namespace vornik {

class FolderLock {
 public:
  /// How long a game waits for another to finish its turn with the folder; a turn
  /// takes milliseconds, so running out means the other game is stuck.
  static constexpr std::chrono::milliseconds kPatience{5000};

  /// Takes the folder's lock, waiting up to patience for another holder to release
  /// it. Fails (naming the folder) when the folder cannot be opened or the wait runs
  /// out. A file system without locks gives a lock that holds nothing (Held() false)
  /// rather than a failure: the game then plays as it would alone. On the browser's
  /// file system (one page, one thread) every lock is of that kind.
  static Result<FolderLock> Take(const std::filesystem::path& folder,
                                 std::chrono::milliseconds patience = kPatience);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), held_(other.held_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  /// Releases the lock.
  ~FolderLock();

  /// True when the lock keeps other games out.
  bool Held() const { return held_; }

 private:
  FolderLock(int fd, bool held) : fd_(fd), held_(held) {}
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace vornik
