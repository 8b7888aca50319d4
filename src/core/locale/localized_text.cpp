/*
 * Copies the loaded language's text for a key into the Text beside it; a missing manager,
 * language, Text or key leaves the label as it was.
 */
#include "core/locale/localized_text.h"

#include "core/game_manager.h"
#include "core/locale/locale_manager.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(LocalizedText, VORNIK_FIELD(key));

void LocalizedText::Fill() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->LocaleManager || !gm->LocaleManager->loadedLanguage) return;
  if (Text* label = gameObject().GetComponent<Text>())
    if (const std::string* text = gm->LocaleManager->loadedLanguage->Find(key.key)) label->text = *text;
}

}  // namespace vornik
