#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace vornik {
namespace {

namespace fs = std::filesystem;

std::function<void()>& ChangeObserver() {
  static std::function<void()> observer;
  return observer;
}

void Changed() {
  if (ChangeObserver()) ChangeObserver()();
}

std::string Reason(int error) { return std::strerror(error); }

Error SystemError(const std::string& what, const fs::path& path, int error) {
  return Error{what + " " + path.string() + ": " + Reason(error)};
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now and reports the result: a failed close can mean lost data.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder entry of a rename. Best effort: the file itself is already in
// place and complete when this runs.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Timestamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames from to to unless to exists. Returns 0 or an errno value; EEXIST when the
// name is taken.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has neither an exclusive rename nor hard links; the
  // page is one thread, so nothing can take the name between the look and the rename.
  if (::access(to.c_str(), F_OK) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // The file system cannot rename without replacing: a hard link fails on an existing
  // name just the same.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  return errno;
#endif
}

// Reads fd to its end into bytes. Returns 0, an errno value, or EFBIG once more than
// maxBytes arrive.
int ReadLimited(int fd, std::size_t maxBytes, Bytes& bytes) {
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return EFBIG;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

std::string TooLargeText(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

Result<Bytes> ReadFile(const fs::path& path, std::size_t maxBytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return SystemError("cannot open", path, errno);
  Bytes bytes;
  int error = ReadLimited(fd.Get(), maxBytes, bytes);
  if (error == EFBIG) return Error{path.string() + ": " + TooLargeText(maxBytes)};
  if (error != 0) return SystemError("cannot read", path, error);
  return bytes;
}

StoredFile ReadStoredFile(const fs::path& path, std::size_t maxBytes) {
  StoredFile file;
  auto unreadable = [&](std::string reason) {
    file.state = StoredFile::State::Unreadable;
    file.problem = path.string() + " cannot be read: " + std::move(reason);
    return file;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return file;  // nothing there (a dangling link included)
    return unreadable(Reason(errno));
  }
  if (S_ISDIR(st.st_mode)) return unreadable("it is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return unreadable("it is not a regular file");
  auto tooLarge = [&] {
    file.state = StoredFile::State::TooLarge;
    file.problem = path.string() + ": " + TooLargeText(maxBytes);
    return file;
  };
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  // Non-blocking, in case something else took the name between the check and here.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return unreadable(Reason(errno));
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return unreadable("it is not a regular file");
  int error = ReadLimited(fd.Get(), maxBytes, file.bytes);
  if (error == EFBIG) return tooLarge();
  if (error != 0) return unreadable(Reason(error));
  file.state = StoredFile::State::Read;
  return file;
}

Status WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  FileDescriptor fd(::mkstemp(pattern.data()));
  if (fd.Get() < 0) return SystemError("cannot create a temporary file for", path, errno);
  const fs::path temp = pattern;

  auto fail = [&](const char* what, int error) {
    ::unlink(temp.c_str());
    return SystemError(what, path, error);
  };
  // A replaced file keeps its permissions; a new one gets the usual rw-r--r--.
  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd.Get(), mode) != 0) return fail("cannot set the permissions of", errno);
  if (!WriteAll(fd.Get(), bytes.data(), bytes.size())) return fail("cannot write", errno);
  if (::fsync(fd.Get()) != 0) return fail("cannot flush", errno);
  if (fd.Close() != 0) return fail("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
  SyncFolder(folder);
  Changed();
  return {};
}

Status WriteOutputFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return SystemError("cannot look at", path, errno);
    return WriteFileAtomic(path, bytes);
  }
  if (S_ISREG(st.st_mode)) return WriteFileAtomic(path, bytes);
  if (!S_ISCHR(st.st_mode)) {
    return Error{"not writing " + path.string() + ": " +
                 (S_ISDIR(st.st_mode) ? "it is a folder" : "it exists and is not a regular file") +
                 ", and it is left as it is"};
  }
  // Non-blocking, in case something else took the name between the look and here
  // (a FIFO without a reader would hold the game forever).
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return SystemError("cannot open", path, errno);
  if (::fstat(fd.Get(), &st) != 0 || !S_ISCHR(st.st_mode)) {
    return Error{"not writing " + path.string() + ": it changed into something that is not a device"};
  }
  // A terminal may refuse a burst while non-blocking; the rest goes out blocking.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  if (!WriteAll(fd.Get(), bytes.data(), bytes.size())) return SystemError("cannot write", path, errno);
  if (fd.Close() != 0) return SystemError("cannot close", path, errno);
  return {};
}

int RemoveInterruptedWrites(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // The name WriteFileAtomic gives mkstemp, with its six replaced characters.
  const std::string prefix = "." + path.filename().string() + ".tmp-";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->is_regular_file(ec) && ::unlink(it->path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

void SetFileChangeObserver(std::function<void()> observer) { ChangeObserver() = std::move(observer); }

Result<fs::path> KeepAside(const fs::path& path, std::chrono::system_clock::time_point now) {
  const std::string base = path.filename().string() + ".damaged-" + Timestamp(now);
  for (int n = 0; n < 10000; ++n) {
    fs::path target = path.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    int error = RenameNoReplace(path, target);
    if (error == 0) {
      Changed();
      return target;
    }
    if (error != EEXIST) return SystemError("cannot keep aside", path, error);
  }
  return Error{"cannot keep aside " + path.string() + ": every name for it is taken"};
}

}  // namespace vornik
