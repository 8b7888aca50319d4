#pragma once
// The language table of this run, as the level's labels and the dialogs read it each time
// they fill a text.
#include "core/game_manager.h"
#include "core/locale/locale_manager.h"

namespace vornik {

/// The LocaleManager's loaded template: chosen once at start-up, never absent after it.
inline const LanguageTemplate& LoadedTexts() { return *GameManager::Instance()->LocaleManager->loadedLanguage; }

}  // namespace vornik
