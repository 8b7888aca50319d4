#pragma once
// Picks the language table of this run from the system language, once, at start-up.
#include "core/locale/language_template.h"
#include "engine/core/component.h"

namespace vornik {

class LocaleManager : public Component {
 public:
  SystemLanguage systemLanguage = SystemLanguage::Unknown;
  LanguageLibraryRef languageLibrary;
  const LanguageTemplate* loadedLanguage = nullptr;

  /// systemLanguage = GetSystemLanguage(); loadedLanguage = LoadLanguage().
  void Init();
  /// The first template of the library for systemLanguage, else the default.
  const LanguageTemplate* LoadLanguage() const;
  /// The language the player's system prefers (or the --lang override).
  SystemLanguage GetSystemLanguage() const;
};

}  // namespace vornik
