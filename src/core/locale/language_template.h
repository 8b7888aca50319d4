#pragma once
// The texts of the game in one language, and the library of the languages offered.
// Both are read-only content (content/lang/): one file per language,
//   {"language": "German", "NOMIC_TEXT": "…", … every one of the 28 texts …}
// and a library file,
//   {"defaultTemplate": "en", "languages": ["en", "de", "fr"]}
// naming language files of the same folder without their ".json".
#include <memory>
#include <string>
#include <vector>

#include "core/locale/system_language.h"
#include "engine/scene/field_codec.h"

namespace vornik {

struct LanguageTemplate {
  std::string name;  // the file it came from ("de"), for messages
  SystemLanguage language = SystemLanguage::Unknown;
  std::string NOMIC_TEXT;
  std::string RETURNMENU_POPUP_TEXT;
  std::string SETTINGS_HEADER;
  std::string SETTINGS_MUTESOUNDS;
  std::string SETTINGS_MUTEMUSIC;
  std::string RATEME_HEADER;
  std::string RATEME_TEXT;
  std::string RATEME_LINK;
  std::string NEWHIGHSCORE_TEXT;
  std::string HIGHSCORE_TEXT;
  std::string SCORE_TEXT;
  std::string LOSESCREEN_HEADER;
  std::string LOSESCREEN_TEXT;
  std::string TUTORIAL_H_TAP_TEXT;
  std::string TUTORIAL_H_WELCOME_TEXT;
  std::string TUTORIAL_H_SLIDER_TEXT;
  std::string TUTORAL_H_TOGGLE_TEXT;
  std::string TUTORIAL_H_INFORMDEFAULTS_TEXT;
  std::string TUTORIAL_STEP1_TEXT;
  std::string TUTORIAL_STEP2_TEXT;
  std::string TUTORIAL_STEPPOINTS_TEXT;
  std::string TUTORIAL_STEP3_TEXT;
  std::string TUTORIAL_STEP4_TEXT;
  std::string WINSCREEN_LEVELCLEARED_TEXT;
  std::string WINSCREEN_WARMINGUP_TEXT;
  std::string WINSCREEN_GOODJOB_TEXT;
  std::string WINSCREEN_EXCELLENT_TEXT;
  std::string WINSCREEN_ACE_TEXT;
};

struct LanguageLibrary {
  const LanguageTemplate* defaultTemplate = nullptr;
  std::vector<const LanguageTemplate*> languages;
  std::vector<std::shared_ptr<const LanguageTemplate>> owned;  // every template named
};

/// A field holding a language library, written in content as the library's file name
/// relative to the content folder ("lang/library.json"). The files are read and checked
/// when the scene loads: every template must hold all 28 texts and nothing else.
/// Libraries are shared, read-only, and read once per file.
using LanguageLibraryRef = std::shared_ptr<const LanguageLibrary>;

template <>
struct FieldCodec<LanguageLibraryRef> {
  static void Read(const Json& j, LanguageLibraryRef& out, LoadContext& c, const std::string& p);
};

}  // namespace vornik
