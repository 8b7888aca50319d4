/*
 * Builds one button per level and shows them a page at a time. Build instantiates the template
 * under this object, places each button by its index within its page and wires its press to the
 * menu. Paging only switches children on and off, so buttons of different pages share the same
 * positions. Page changes go through ShowPage, which clamps the index against the current child
 * count, so Build has to run before ShowPageOf can reach a later page.
 */
#include "ui/level_grid.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/level_button.h"
#include "ui/ui_buttons.h"

namespace vornik {

VORNIK_COMPONENT(LevelGrid, VORNIK_FIELD(buttonTemplate).Required(), VORNIK_FIELD(menuButtons), VORNIK_FIELD(columns),
                 VORNIK_FIELD(rows), VORNIK_FIELD(cellSize), VORNIK_FIELD(previousPage), VORNIK_FIELD(nextPage),
                 VORNIK_FIELD(pageText));
VORNIK_HANDLERS(LevelGrid, VORNIK_HANDLER(LevelSelect_NextPage), VORNIK_HANDLER(LevelSelect_PreviousPage));

int LevelGrid::buttonsPerPage() const { return std::max(1, columns) * std::max(1, rows); }

int LevelGrid::pageCount() const {
  // Rounds up: 15 buttons at 12 a page give (15 + 11) / 12 = 2. An empty grid still counts one
  // page, which keeps ShowPage's clamp range valid.
  const int buttons = static_cast<int>(transform().children().size());
  return std::max(1, (buttons + buttonsPerPage() - 1) / buttonsPerPage());
}

void LevelGrid::Build(size_t levels) {
  if (built_) return;
  built_ = true;
  const int across = std::max(1, columns), down = std::max(1, rows);
  for (size_t i = 0; i < levels; ++i) {
    GameObject* made = Instantiate(buttonTemplate, Vec3{}, 0, &transform());
    made->name = "Level" + std::to_string(i + 1);
    const int onPage = static_cast<int>(i) % buttonsPerPage();
    const int col = onPage % across, row = onPage / across;
    // Centres the block on the anchored origin: with 6 columns 180 apart, column 0 lands at -2.5 *
    // 180 = -450 and column 5 at 450; with 2 rows 270 apart, row 0 lands at 135.
    if (auto* rect = made->GetComponent<RectTransform>())
      rect->anchoredPosition = {(static_cast<float>(col) - static_cast<float>(across - 1) / 2) * cellSize.x,
                                (static_cast<float>(down - 1) / 2 - static_cast<float>(row)) * cellSize.y};
    auto* button = made->GetComponent<Button>();
    Ref<LevelButton> level = made->GetComponent<LevelButton>();
    // The menu is looked up at each press, so menuButtons need not be set yet when the grid is
    // built.
    if (button)
      button->onClick.AddListener([this, level] {
        if (UIButtons* menu = menuButtons.Get(); menu && level) menu->LevelSelect_LoadLevel(*level);
      });
  }
  ShowPage(0);
}

void LevelGrid::ShowPage(int index) {
  page_ = std::clamp(index, 0, pageCount() - 1);
  const auto& buttons = transform().children();
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->gameObject().SetActive(static_cast<int>(i) / buttonsPerPage() == page_);
  if (previousPage) previousPage->SetActive(page_ > 0);
  if (nextPage) nextPage->SetActive(page_ < pageCount() - 1);
  if (pageText) {
    pageText->text = std::to_string(page_ + 1) + " / " + std::to_string(pageCount());
    pageText->SetEnabled(pageCount() > 1);
  }
}

void LevelGrid::ShowPageOf(size_t levelIndex) { ShowPage(static_cast<int>(levelIndex) / buttonsPerPage()); }

void LevelGrid::LevelSelect_NextPage() { ShowPage(page_ + 1); }
void LevelGrid::LevelSelect_PreviousPage() { ShowPage(page_ - 1); }

}  // namespace vornik
