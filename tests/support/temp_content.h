#pragma once
// A content folder written by a test: build list, scenes and templates in a fresh
// temporary directory that is removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vornik::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("vornik-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  /// Writes `text` to the file at `relative`, creating folders.
  void Write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

/// A content folder whose build list names `scenes` (file names under scenes/).
class TempContent : public TempDir {
 public:
  /// Adds scene files in build order: AddScene("{...json...}") → scenes/sceneN.json.
  int AddScene(const std::string& json) {
    int index = static_cast<int>(scenes_.size());
    std::string file = "scenes/scene" + std::to_string(index) + ".json";
    Write(file, json);
    scenes_.push_back(file);
    WriteBuildList();
    return index;
  }
  void AddTemplate(const std::string& name, const std::string& json) { Write("templates/" + name + ".json", json); }

 private:
  void WriteBuildList() {
    std::string list;
    for (auto& s : scenes_) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    Write("build.json", "{\"scenes\": [" + list + "]}");
  }
  std::vector<std::string> scenes_;
};

}  // namespace vornik::testing
