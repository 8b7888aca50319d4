/*
 * Maps platform locale names to SystemLanguage values. A name is cut at its charset or modifier,
 * lowercased and reduced to its leading language code, which a fixed table resolves. Chinese
 * branches off before that lookup, because region or script decides its result. A preference list
 * is tried in order until one name resolves.
 */
#include "core/locale/system_language.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vornik {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative arguments other than EOF, so each char passes through
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const std::map<std::string, SystemLanguage>& ByCode() {
  using L = SystemLanguage;
  static const std::map<std::string, SystemLanguage> codes = {
      {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
      {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"cs", L::Czech},      {"da", L::Danish},
      {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},   {"fo", L::Faroese},
      {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},     {"el", L::Greek},
      {"he", L::Hebrew},    {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
      {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},
      {"ko", L::Korean},    {"lv", L::Latvian},    {"lt", L::Lithuanian}, {"nb", L::Norwegian},
      {"nn", L::Norwegian}, {"no", L::Norwegian},  {"pl", L::Polish},     {"pt", L::Portuguese},
      {"ro", L::Romanian},  {"ru", L::Russian},    {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
      {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
      {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
      {"uk", L::Ukrainian}, {"vi", L::Vietnamese}, {"hi", L::Hindi},
  };
  return codes;
}

}  // namespace

SystemLanguage LanguageOfLocale(const std::string& locale) {
  // language[_REGION][.charset][@modifier], or a BCP 47 tag language[-Script][-REGION].
  std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
  std::replace(s.begin(), s.end(), '-', '_');
  // Without an underscore, find gives npos and substr keeps the whole string: "de" stays "de",
  // while "pt-BR" gives "pt".
  std::string code = s.substr(0, s.find('_'));
  if (code == "zh") {
    // "zh-Hant" has become "zh_hant" by now and matches; "zh" and "zh_cn" match none of the four.
    bool traditional = s.find("_tw") != std::string::npos || s.find("_hk") != std::string::npos ||
                       s.find("_mo") != std::string::npos || s.find("_hant") != std::string::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  auto it = ByCode().find(code);
  return it == ByCode().end() ? SystemLanguage::Unknown : it->second;
}

SystemLanguage LanguageOfLocales(const std::vector<std::string>& locales) {
  // An unknown name is skipped instead of ending the search: "C" followed by "fr_FR" gives French.
  for (const auto& l : locales)
    if (SystemLanguage lang = LanguageOfLocale(l); lang != SystemLanguage::Unknown) return lang;
  return SystemLanguage::Unknown;
}

}  // namespace vornik
