#include "ui/level_select.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/loaded_objects.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/level_button.h"
#include "ui/level_grid.h"

namespace vornik {

namespace {
// The grid shows one season of the catalogue: it must be there.
std::string SeasonProblem(const LevelSelect& select, const LoadedObjects& loaded) {
  const GameDataManager* data = loaded.Find<GameDataManager>();
  if (!data) return {};  // the need for a GameManager reports it
  const size_t seasons = data->liveData.seasons.size();
  if (select.seasonId >= 0 && static_cast<size_t>(select.seasonId) < seasons) return {};
  return "seasonId " + std::to_string(select.seasonId) + " names no season of the catalogue (it has " +
         std::to_string(seasons) + ")";
}
}  // namespace

VORNIK_COMPONENT(LevelSelect, VORNIK_FIELD(seasonId), VORNIK_CHECK(SeasonProblem), VORNIK_FIELD(levelsGrid).Required(), VORNIK_FIELD(levelImage),
                 VORNIK_FIELD(coinsText).Required(), VORNIK_FIELD(starsCollectedText).Required(),
                 VORNIK_NEEDS(GameManager));

namespace {

const Season& ShownSeason(int seasonId) {
  return GameManager::Instance()->GameDataManager->SeasonAt(seasonId);
}

/// The general number format: whole numbers without a decimal part, and never in
/// exponent notation (a million coins read 1000000, not 1e+06).
std::string GeneralNumber(float value) {
  char out[64];
  if (!std::isfinite(value) || value == std::trunc(value) || std::fabs(value) >= 1e6f)
    std::snprintf(out, sizeof out, "%.0f", static_cast<double>(value));
  else
    std::snprintf(out, sizeof out, "%.7g", static_cast<double>(value));
  return out;
}

}  // namespace

void LevelSelect::Awake() {
  const Season& season = ShownSeason(seasonId);
  levelButtons_.assign(season.levels.size(), nullptr);
  // A grid built from the catalogue makes its buttons first: one per level.
  if (auto* built = levelsGrid->GetComponent<LevelGrid>()) built->Build(season.levels.size());
  const Transform& grid = levelsGrid->transform();
  // A grid with more children than levels would have buttons for no level: the extra
  // ones are left out and stay as the scene made them.
  for (size_t i = 0; i < levelButtons_.size() && i < grid.children().size(); ++i)
    levelButtons_[i] = grid.children()[i]->gameObject().GetComponent<LevelButton>();
}

void LevelSelect::Refresh() {
  const GameData& progress = GameManager::Instance()->GameDataManager->liveData;
  const Season& season = ShownSeason(seasonId);
  coinsText->text = GeneralNumber(progress.coins);
  int collected = 0;
  size_t furthestOpen = 0;
  const size_t shown = std::min(levelsGrid->transform().children().size(), season.levels.size());
  for (size_t i = 0; i < shown; ++i) {
    const Level& level = season.levels[i];
    LevelButton* button = levelButtons_[i].Get();
    if (level.isLocked || !button) continue;
    button->isLocked = false;
    button->buildIndex = level.buildIndex;
    button->levelId = static_cast<int>(i);
    // A button of the grid may show no picture or number (its template leaves them out).
    if (button->image) button->image->sprite = levelImage;
    if (button->levelText) {
      button->levelText->SetEnabled(true);
      button->levelText->text = std::to_string(i + 1);
    }
    for (const Ref<GameObject>& slot : button->starSlots)
      if (GameObject* place = slot.Get()) place->SetActive(true);
    for (int s = 0; s < level.starCount && s < static_cast<int>(button->stars.size()); ++s)
      if (GameObject* star = button->stars[static_cast<size_t>(s)].Get()) star->SetActive(true);
    collected += level.starCount;
    furthestOpen = i;
  }
  // Paged: open on the page of the furthest level the player may play.
  if (auto* built = levelsGrid->GetComponent<LevelGrid>()) built->ShowPageOf(furthestOpen);
  starsCollectedText->text = std::to_string(collected) + " / " + std::to_string(season.levels.size() * 3);
}

}  // namespace vornik
