/*
 * Watches the level's shot list once a frame and emits the trace events that mark tutorial stages.
 */
#include "tutorial/shot_top_up.h"

#include "engine/core/engine.h"
#include "engine/scene/instantiate.h"
#include "level/level_manager.h"
#include "level/shot_remaining.h"

namespace vornik {

Sequence ShotTopUp(Ref<LevelManager> level, TemplateRef aShot, Vec3 position) {
  while (level && level->gameState() != GameState::EndScreen) {
    // The added marker makes the count 2, so the test fails again until a shot brings it back to
    // 1.
    if (level->shotsRemaining.size() == 1) {
      GameObject* marker = Instantiate(aShot, position);
      level->shotsRemaining.push_back(marker->GetComponent<ShotRemaining>());
      Engine::Current().trace.Emit("marker", {{"action", "added"}});
    }
    co_await WaitForFrame{};
  }
}

void TraceTutorialStage(Engine& engine, const char* tutorial, const std::string& stage) {
  engine.trace.Emit("tutorial", {{"tutorial", tutorial}, {"stage", stage}});
}

}  // namespace vornik
