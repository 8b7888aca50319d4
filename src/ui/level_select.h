#pragma once
// The level-select panel: a grid of LevelButtons for one season. Every time the panel
// is shown it reads the live progress and turns the buttons of unlocked levels into
// playable ones with their number, their three star places and the stars earned in
// them, and shows the coins and the season's
// collected stars out of the possible. It only ever unlocks and shows: the menu scene
// is loaded afresh after a level, so the buttons start again from their scene state.
// A grid with a LevelGrid is built from the catalogue when the panel first collects
// its buttons, and each showing turns to the page of the furthest open level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_library.h"

namespace vornik {

class LevelButton;
class Text;

class LevelSelect : public Component {
 public:
  /// Index of the season shown, into the progress record's seasons.
  int seasonId = 1;
  /// Parent whose children, in order, are the level buttons of levels 0, 1, ….
  Ref<GameObject> levelsGrid;
  /// Picture of an unlocked level's button.
  SpriteRef levelImage;
  Ref<Text> coinsText;
  Ref<Text> starsCollectedText;

  /// The grid's buttons by child index, collected once: one slot per level of the
  /// season, and no more buttons than the season has levels.
  void Awake() override;
  void OnEnable() override { Refresh(); }
  /// Shows the stored progress on the buttons and the two labels.
  void Refresh();

  const std::vector<Ref<LevelButton>>& levelButtons() const { return levelButtons_; }

 private:
  std::vector<Ref<LevelButton>> levelButtons_;
};

}  // namespace vornik
