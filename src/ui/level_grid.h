#pragma once
// The level-select grid built from the catalogue: one button per level of the shown
// season, made from a template and laid out page by page (columns across, rows from
// the top), so that a season of any length fits the panel with buttons big enough for
// a finger. Arrows turn the pages; an arrow with no page behind it is hidden. The
// buttons are the grid object's children in level order, named Level1, Level2, …, as
// LevelSelect expects; a press calls the menu's LevelSelect_LoadLevel with the button.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Text;
class UIButtons;

class LevelGrid : public Component {
 public:
  /// One level's button: a LevelButton with its image, number and stars, locked.
  TemplateRef buttonTemplate;
  /// The menu handlers a press goes to.
  Ref<UIButtons> menuButtons;
  int columns = 6;
  int rows = 2;
  /// Distance between button centres, canvas units.
  Vec2 cellSize{180, 270};
  /// The page arrows (objects whose buttons call LevelSelect_PreviousPage and
  /// LevelSelect_NextPage) and the page number line ("1 / 2"); each may be absent.
  Ref<GameObject> previousPage;
  Ref<GameObject> nextPage;
  Ref<Text> pageText;

  /// Makes the buttons of `levels` levels, once; later calls change nothing.
  void Build(size_t levels);
  int buttonsPerPage() const;
  int pageCount() const;
  int page() const { return page_; }
  /// Shows page `index` (clamped to the pages there are).
  void ShowPage(int index);
  /// Shows the page that holds the button of level `levelIndex`.
  void ShowPageOf(size_t levelIndex);

  void LevelSelect_NextPage();
  void LevelSelect_PreviousPage();

 private:
  bool built_ = false;
  int page_ = 0;
};

}  // namespace vornik
