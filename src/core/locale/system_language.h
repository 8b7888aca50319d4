#pragma once
// The languages a device can report, as our own enumeration, and the mapping from the
// platform's locale names ("de_DE.UTF-8", "pt-BR", "zh_TW") onto it.
#include <string>
#include <vector>

#include "engine/scene/enum_names.h"

namespace vornik {

VORNIK_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
            Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
            Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
            Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
            ChineseSimplified, ChineseTraditional, Hindi, Unknown)

/// The language of one locale name; Unknown for "C", "POSIX", "" and unknown codes.
/// Chinese is told apart by region or script: zh_TW, zh_HK, zh_MO and zh-Hant give
/// ChineseTraditional, other Chinese locales ChineseSimplified.
SystemLanguage LanguageOfLocale(const std::string& locale);

/// The first of the preferred locales that names a known language; Unknown if none.
SystemLanguage LanguageOfLocales(const std::vector<std::string>& locales);

}  // namespace vornik
