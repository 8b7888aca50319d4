/*
 * Copies the notice's string from the loaded language into its one label, a required field written
 * without a null check.
 */
#include "ui/no_mic_popup.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "core/locale/loaded_texts.h"

namespace vornik {

VORNIK_COMPONENT(NoMicPopup, VORNIK_FIELD(nomic_text).Required(),
                 VORNIK_NEEDS(GameManager));

void NoMicPopup::FillTranslationFields() { nomic_text->text = LoadedTexts().NOMIC_TEXT; }

}  // namespace vornik
