#include "ui/play_on_countdown.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"

namespace vornik {

VORNIK_COMPONENT(PlayOnCountdown, VORNIK_FIELD(levelManager), VORNIK_FIELD(countdownText).Required());

void PlayOnCountdown::OnEnable() {
  if (!levelManager)
    if (GameObject* level = FindWithTag("LevelManager")) levelManager = level->GetComponent<LevelManager>();
  Show();
}

void PlayOnCountdown::Show() {
  if (!levelManager) return;
  // Opened before the offer's sequence has started (the panel shows first) it reads
  // the offer's full length.
  const float left = levelManager->PlayOnSecondsLeft();
  const int seconds = left > 0 ? static_cast<int>(std::ceil(left - 1e-4f)) : static_cast<int>(LevelManager::kPlayOnSeconds);
  countdownText->text = std::to_string(seconds);
}

}  // namespace vornik
