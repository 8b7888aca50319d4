/*
 * Writes the return-to-menu question from the loaded language into its one label, a required field
 * used without a null check.
 */
#include "ui/return_menu_popup.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "core/locale/loaded_texts.h"

namespace vornik {

VORNIK_COMPONENT(ReturnMenuPopup, VORNIK_FIELD(returnmenu_text).Required(),
                 VORNIK_NEEDS(GameManager));

void ReturnMenuPopup::FillTranslationFields() { returnmenu_text->text = LoadedTexts().RETURNMENU_POPUP_TEXT; }

}  // namespace vornik
