#pragma once
// One button of the level-select grid. The scene gives it its locked look (locked
// flag set, number hidden, stars and their empty places inactive); LevelSelect turns
// it into a playable button for an unlocked level, with every star place shown and a
// star in each one earned, and the menu handlers read its fields on a press.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Image;
class Text;

class LevelButton : public Component {
 public:
  /// Build index of the level's scene; valid once the button is unlocked.
  int buildIndex = 0;
  /// Index of the level within its season (0-based).
  int levelId = 0;
  /// True while the level may not be played; only ever cleared, by LevelSelect.
  bool isLocked = true;
  Ref<Image> image;
  Ref<Text> levelText;
  /// The star icons, at least three, shown one per star earned.
  std::vector<Ref<GameObject>> stars;
  /// The dimmed empty places of the stars, drawn under them and shown all on an open
  /// level, so that the player sees what is left to earn; may be fewer or none.
  std::vector<Ref<GameObject>> starSlots;
};

}  // namespace vornik
