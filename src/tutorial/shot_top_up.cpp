/*
 * Helpers that watch a level frame by frame from sequences, testing the `level` reference again
 * after each wait, so that an emptied reference ends the watch.
 */
#include "tutorial/shot_top_up.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"
#include "level/shot_remaining.h"

namespace vornik {

Sequence ShotTopUp(Ref<LevelManager> level, TemplateRef aShot, Vec3 position) {
  while (level && level->gameState() != GameState::EndScreen) {
    if (level->shotsRemaining.size() == 1) {
      GameObject* marker = Instantiate(aShot, position);
      level->shotsRemaining.push_back(marker->GetComponent<ShotRemaining>());
      Engine::Current().trace.Emit("marker", {{"action", "added"}});
    }
    co_await WaitForFrame{};
  }
}

Sequence AtLevelEnd(Ref<LevelManager> level, std::function<void()> close) {
  while (level && level->gameState() != GameState::EndScreen) co_await WaitForFrame{};
  // An emptied `level` ends the loop too; `close` is then left uncalled.
  if (level) close();
}

void CloseAtLevelEnd(GameObject& tutorial, const std::vector<Ref<GameObject>>& toEnable) {
  // Hiding comes first, so an entry of `toEnable` that is itself a child of the tutorial ends up
  // shown.
  for (Transform* child : tutorial.transform().children()) child->gameObject().SetActive(false);
  for (const Ref<GameObject>& o : toEnable)
    if (o) o->SetActive(true);
}

void TraceTutorialStage(Engine& engine, const char* tutorial, const std::string& stage) {
  engine.trace.Emit("tutorial", {{"tutorial", tutorial}, {"stage", stage}});
}

}  // namespace vornik
