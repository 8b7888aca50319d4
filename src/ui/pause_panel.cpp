/*
 * Composes the pause menu's lines from the selected season and level, and takes the level's name
 * from the level manager, looked up by tag at each filling.
 */
#include "ui/pause_panel.h"

#include <string>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/locale/loaded_texts.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"

namespace vornik {

VORNIK_COMPONENT(PausePanel, VORNIK_FIELD(episodeText).Required(), VORNIK_FIELD(levelText).Required(),
                 VORNIK_FIELD(levelNameText), VORNIK_NEEDS(GameManager));

void PausePanel::FillLabels() {
  const GameManager& gm = *GameManager::Instance();
  const LanguageTemplate& texts = LoadedTexts();
  const Season& season = gm.GameDataManager->SeasonAt(gm.selectedSeason);
  if (gm.selectedSeason == 0) {
    // Cleared rather than skipped, so that text from the scene or an earlier filling does not
    // stay.
    episodeText->text.clear();
    levelText->text.clear();
  } else {
    episodeText->text = texts.PAUSE_EPISODE_TEXT + std::to_string(gm.selectedSeason);
    // selectedLevel counts from 0, hence the + 1: index 2 in a season of 15 reads 3/15. Any space
    // before the number has to come from the translated text.
    levelText->text = texts.PAUSE_LEVEL_TEXT + std::to_string(gm.selectedLevel + 1) + "/" +
                      std::to_string(season.levels.size());
  }
  if (levelNameText) {
    GameObject* level = FindWithTag("LevelManager");
    const LevelManager* manager = level ? level->GetComponent<LevelManager>() : nullptr;
    levelNameText->text = manager ? manager->LevelTitle() : std::string();
  }
}

}  // namespace vornik
