#include "ui/pause_panel.h"

#include <string>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(PausePanel, VORNIK_FIELD(episodeText), VORNIK_FIELD(levelText));

void PausePanel::FillLabels() {
  const GameManager& gm = *GameManager::Instance();
  const Season& season = gm.GameDataManager->liveData.seasons.at(static_cast<size_t>(gm.selectedSeason));
  episodeText->text = "EPISODE " + std::to_string(gm.selectedSeason);
  levelText->text = "LEVEL  " + std::to_string(gm.selectedLevel + 1) + "/" + std::to_string(season.levels.size());
}

}  // namespace vornik
