#pragma once
// The game's content folder: the build list (content/build.json, whose position is the
// build index), the scenes and the templates.
//
// build.json: {"scenes": ["scenes/menu.json", "scenes/level_1_0.json", …]}
// A scene:    {"name": "Menu", "settings": {"gravity": [0, -9.81]}, "objects": [ … ]}
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/template_library.h"

namespace vornik {

struct BuiltScene {
  int buildIndex = -1;
  std::string name;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order, roots first in each tree
};

class Content {
 public:
  /// Reads the build list and every template below `root`; throws ContentError.
  void Load(const std::string& root);
  bool loaded() const { return loaded_; }

  const std::string& root() const { return root_; }
  /// An absolute path for a file named relative to the content root.
  std::string PathOf(const std::string& relative) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  /// "scenes/menu.json", as written in the build list.
  const std::string& SceneFile(int buildIndex) const { return scenes_.at(static_cast<size_t>(buildIndex)); }
  const TemplateLibrary& templates() const { return templates_.back(); }
  TemplateLibrary& templates() { return templates_.back(); }
  /// Reads the templates again (a live reload of edited files); throws ContentError and
  /// keeps the current ones when a file cannot be read. The library it replaces stays
  /// in memory: references built from it may still be held.
  void ReloadTemplates();

  /// Reads and builds a scene without running anything. `checkSettings` reports
  /// problems with the scene's settings; `survivors` are the objects kept from earlier
  /// scenes, which the scene's components may rely on. Besides each field, the needs
  /// of the scene's components are checked, and those of the templates its fields name
  /// (code may instantiate them into it). Throws ContentError with every problem found.
  BuiltScene BuildScene(int buildIndex,
                        const std::function<void(const nlohmann::json&, class LoadContext&)>& checkSettings = {},
                        const std::vector<GameObject*>& survivors = {}) const;
  /// Builds every template on its own and throws ContentError listing all problems.
  void ValidateTemplates() const;
  /// The same for the named templates only (those just added to the library).
  void ValidateTemplates(const std::vector<std::string>& names) const;
  /// The folder as the player named it ("my-levels"), for messages.
  const std::string& displayRoot() const { return displayRoot_; }

 private:
  /// Checks the templates that the fields read into `c` name against `world`.
  void CheckInstantiable(LoadContext& c, const std::vector<GameObject*>& world) const;

  std::string root_;
  std::string displayRoot_ = "content";
  std::vector<std::string> scenes_;
  std::deque<TemplateLibrary> templates_{1};  // the current one last; a deque keeps the others in place
  bool loaded_ = false;
};

}  // namespace vornik
