/*
 * Replaces the running scene with another: the new one is built in full first, then the old
 * objects are destroyed and the built ones adopted.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/content.h"
#include "engine/scene/load_context.h"

namespace vornik {

int SceneManager::sceneCountInBuildSettings() const { return engine_.content.sceneCount(); }

void SceneManager::LoadSceneNow(int buildIndex) {
  pending_ = -1;
  std::vector<GameObject*> survivors;
  for (auto& o : engine_.world.objects()) {
    const Transform* root = &o->transform();
    while (root->parent()) root = root->parent();
    // The flag of the topmost ancestor decides, so a child of a kept root survives whatever its
    // own flag says.
    if (root->gameObject().keepOnLoad() && !o->IsDestroying()) survivors.push_back(o.get());
  }
  // A ContentError leaves here before the world, index or name has changed.
  BuiltScene scene = engine_.content.BuildScene(
      buildIndex, [this](const nlohmann::json& settings, LoadContext& c) { engine_.CheckSceneSettings(settings, c); },
      survivors);
  engine_.world.DestroySceneObjects();
  engine_.world.EndOfFrame();
  activeIndex_ = buildIndex;
  activeName_ = scene.name;
  engine_.trace.Emit("scene", {{"index", buildIndex}, {"name", scene.name}});
  // Settings are announced before Adopt, while the new objects are still outside the world.
  engine_.NotifySceneLoaded(scene.settings);
  engine_.world.Adopt(std::move(scene.objects));
}

void SceneManager::ProcessPendingLoad() {
  if (pending_ < 0) return;
  int index = pending_;
  pending_ = -1;
  try {
    LoadSceneNow(index);
  } catch (const ContentError& e) {
    engine_.Fail(e.what());
  }
}

}  // namespace vornik
