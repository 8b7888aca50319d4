#pragma once
// A running engine on a content folder of the test's own: write sprites, animations,
// sounds and one scene, load it, run frames.
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/load_context.h"
#include "support/temp_content.h"

namespace vornik::testing {

class PresentationFixture {
 public:
  PresentationFixture() { engine.logToStderr = false; }

  /// Builds a one-scene content of `objects` (a JSON array) and loads it. Returns the
  /// load error, or "" when the scene loaded.
  std::string LoadScene(const std::string& objects) {
    content.AddScene(R"({"name": "Test", "objects": )" + objects + "}");
    try {
      engine.content.Load(content.str());
      engine.scenes.LoadSceneNow(0);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  GameObject* Find(const std::string& path) { return engine.world.Find(path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }

  TempContent content;
  Engine engine;
};

}  // namespace vornik::testing
