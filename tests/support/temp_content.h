#pragma once
// A content folder written by a test: build list, scenes and templates in a fresh
// temporary directory that is removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vornik::testing {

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
  /// Lists empty scenes after the test's own up to `count` entries, so that a level
  /// catalogue may name build indexes that the test never plays (the loader refuses a
  /// catalogue naming a scene that the build list does not have).
  void PadBuildList(size_t count) {
    padding_ = count;
    Write("scenes/placeholder.json", R"({"name": "Placeholder", "objects": []})");
    WriteBuildList();
  }

 private:
  void WriteBuildList() {
    std::string list;
    for (auto& s : scenes_) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    for (size_t i = scenes_.size(); i < padding_; ++i) list += (list.empty() ? "\"" : ", \"") + std::string("scenes/placeholder.json\"");
    Write("build.json", "{\"scenes\": [" + list + "]}");
  }
  std::vector<std::string> scenes_;
  size_t padding_ = 0;
};

}  // namespace vornik::testing
