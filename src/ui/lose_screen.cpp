/*
 * Fills the lose panel's labels by counting the entries still set in the tagged level manager's
 * enemy list and passing that count to EnemiesStandingText, which picks the sentence from its
 * arguments alone.
 */
#include "ui/lose_screen.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "core/locale/loaded_texts.h"
#include "level/level_manager.h"
#include "world/structure.h"

namespace vornik {

VORNIK_COMPONENT(LoseScreen, VORNIK_FIELD(losescreen_header).Required(), VORNIK_FIELD(losescreen_text).Required(),
                 VORNIK_NEEDS(GameManager));

std::string EnemiesStandingText(const LanguageTemplate& texts, size_t standing) {
  // Zero takes the singular text too, and zero is also the count when no level manager is found.
  if (standing <= 1) return texts.LOSESCREEN_TEXT;
  std::string text = texts.LOSESCREEN_TEXT_MANY;
  const std::string mark = "{count}";
  // Replaces the first mark only; a translation without one is shown as it stands.
  if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(standing));
  return text;
}

void LoseScreen::FillTranslationFields() {
  const LanguageTemplate& texts = LoadedTexts();
  losescreen_header->text = texts.LOSESCREEN_HEADER;
  size_t standing = 0;
  if (GameObject* level = FindWithTag("LevelManager"))
    if (const LevelManager* manager = level->GetComponent<LevelManager>())
      for (const auto& enemy : manager->enemies) standing += enemy ? 1 : 0;
  losescreen_text->text = EnemiesStandingText(texts, standing);
}

}  // namespace vornik
