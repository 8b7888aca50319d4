/*
 * Copies two strings from the loaded language into the lose panel's labels; both labels are
 * required fields, because they are written without a null check.
 */
#include "ui/lose_screen.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "core/locale/loaded_texts.h"

namespace vornik {

VORNIK_COMPONENT(LoseScreen, VORNIK_FIELD(losescreen_header).Required(), VORNIK_FIELD(losescreen_text).Required(),
                 VORNIK_NEEDS(GameManager));

void LoseScreen::FillTranslationFields() {
  const LanguageTemplate& texts = LoadedTexts();
  losescreen_header->text = texts.LOSESCREEN_HEADER;
  losescreen_text->text = texts.LOSESCREEN_TEXT;
}

}  // namespace vornik
