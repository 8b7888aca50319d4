/*
 * Chooses the language table: Init stores the system language first, because LoadLanguage reads
 * that field to search the library, and a language without a template falls back to the library's
 * default.
 */
#include "core/locale/locale_manager.h"

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(LocaleManager, VORNIK_FIELD(systemLanguage), VORNIK_FIELD(languageLibrary).Required());

void LocaleManager::Init() {
  systemLanguage = GetSystemLanguage();
  loadedLanguage = LoadLanguage();
}

const LanguageTemplate* LocaleManager::LoadLanguage() const {
  if (!languageLibrary) return nullptr;
  for (const LanguageTemplate* t : languageLibrary->languages)
    if (t->language == systemLanguage) return t;
  return languageLibrary->defaultTemplate;
}

SystemLanguage LocaleManager::GetSystemLanguage() const {
  const Application& app = engine().application;
  // An override bypasses the preference list entirely, even when its name maps to Unknown.
  if (app.languageOverride) return LanguageOfLocale(*app.languageOverride);
  return LanguageOfLocales(app.PreferredLocales());
}

}  // namespace vornik
