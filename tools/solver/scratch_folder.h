#pragma once
// A fresh, empty folder under the system's temporary folder (TMPDIR), removed with the
// object however its scope ends: the solver gives each game it launches its own save
// folder, and a failed launch must not leave one behind.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vornik {

class ScratchFolder {
 public:
  /// `stem` begins the folder's name (e.g. "vornik-solve").
  explicit ScratchFolder(const std::string& stem) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + base.string());
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vornik
