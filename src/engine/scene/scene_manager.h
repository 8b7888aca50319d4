#pragma once
// Loads scenes by build index. A requested load happens at the end of the frame: every
// object except those kept across loads is destroyed, the new scene's objects are
// adopted and their Awake/OnEnable hooks run. A scene with any content error is never
// run: the old scene stays, and the engine records the error.
#include <string>

namespace vornik {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  /// Requests the scene at `buildIndex`; it replaces the active scene at the end of the
  /// frame. A later request in the same frame wins.
  void LoadScene(int buildIndex) { pending_ = buildIndex; }
  /// Loads at once (start-up, tools). Throws ContentError and leaves the world as it
  /// was when the scene has errors.
  void LoadSceneNow(int buildIndex);
  /// Applies a requested load; a content error goes to Engine::fatalError.
  void ProcessPendingLoad();

  int activeBuildIndex() const { return activeIndex_; }
  const std::string& activeSceneName() const { return activeName_; }
  bool loadPending() const { return pending_ >= 0; }
  int sceneCountInBuildSettings() const;

 private:
  Engine& engine_;
  int pending_ = -1;
  int activeIndex_ = -1;
  std::string activeName_;
};

}  // namespace vornik
