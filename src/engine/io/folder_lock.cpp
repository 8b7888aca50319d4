/*
 * Polls a non-blocking flock on the folder's own descriptor until it is granted or patience runs
 * out, then hands the descriptor to a FolderLock, which closes it when destroyed or assigned over.
 */
#include "engine/io/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

namespace vornik {

Result<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has no locks, and one page is one game.
  (void)folder;
  (void)patience;
  return FolderLock(-1, false);
#else
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold the
  // lock on after this one is closed.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Error{"cannot open the folder " + folder.string() + " to lock it: " + std::strerror(errno)};
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd, true);
    // Saved at once, because close may change errno before the message is built.
    const int error = errno;
    if (error == EINTR) continue;
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return FolderLock(fd, false);
    // Tested after an attempt, so a patience of 0 still tries once.
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return Error{error == EWOULDBLOCK
                       ? "another game has held the folder " + folder.string() + " for more than " +
                             std::to_string(patience.count()) + " ms"
                       : "cannot lock the folder " + folder.string() + ": " + std::strerror(error)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    held_ = other.held_;
    // Leaves other nothing to close, so its destructor cannot release the lock that moved here.
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  // Closing the only descriptor of the open folder releases its lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vornik
