#pragma once
// The texts of the game in one language, and the library of the languages offered.
// Both are read-only content (content/lang/): one file per language,
//   {"language": "German", "NOMIC_TEXT": "…", … every one of the 28 texts …,
//    "PAUSE_LEVEL_TEXT": "LEVEL  ", … the texts code writes numbers after …,
//    "BUTTON_BACK": "Zurück", … the further texts of labels, by key …}
// and a library file,
//   {"defaultTemplate": "en", "languages": ["en", "de", "fr"]}
// naming language files of the same folder without their ".json". Every language file
// holds exactly the keys of the default one, so that no label lacks its text in any
// language.
#include <map>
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
  // Texts that code writes with a number after them.
  std::string WINSCREEN_EARNED_TEXT;  // the win panel's coin line ("You've earned ")
  std::string PAUSE_EPISODE_TEXT;     // the pause menu's episode line ("EPISODE ")
  std::string PAUSE_LEVEL_TEXT;       // the pause menu's level line ("LEVEL  ")
  std::string CURTAIN_LEVEL_TEXT;     // the level's place on the entry curtain ("Level ")
  /// The lose panel's text when more than one enemy stands; "{count}" is their number
  /// ("{count} enemies are still standing."). LOSESCREEN_TEXT is the text for one.
  std::string LOSESCREEN_TEXT_MANY;

  /// Every text of the file by its key: the 28 above and the labels' own keys.
  std::map<std::string, std::string> texts;

  /// The text of `key`, or null when this language has no such key.
  const std::string* Find(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
  }
  /// The text of a key that content loading has checked (TextKey): never missing.
  const std::string& Text(const std::string& key) const { return texts.at(key); }
};

struct LanguageLibrary {
  const LanguageTemplate* defaultTemplate = nullptr;
  std::vector<const LanguageTemplate*> languages;
  std::vector<std::shared_ptr<const LanguageTemplate>> owned;  // every template named
};

/// A field holding a language library, written in content as the library's file name
/// relative to the content folder ("lang/library.json"). The files are read and checked
/// when the scene loads: every template must hold all 28 texts, every further key of
/// the default template and no other. Libraries are shared, read-only, and read once
/// per file.
using LanguageLibraryRef = std::shared_ptr<const LanguageLibrary>;

template <>
struct FieldCodec<LanguageLibraryRef> {
  static void Read(const Json& j, LanguageLibraryRef& out, LoadContext& c, const std::string& p);
};

/// The game's own language library of a content folder (lang/library.json), read and
/// checked once; null after reporting to `c` why it cannot be used.
LanguageLibraryRef GameLanguageLibrary(LoadContext& c, const std::string& jsonPath);

/// A field naming a text of the language files ("BUTTON_BACK"). Content loading refuses
/// a key that the content folder's language library (lang/library.json) lacks, so a
/// label never asks for a text that is not there.
struct TextKey {
  std::string key;
  explicit operator bool() const { return !key.empty(); }
};

template <>
struct FieldCodec<TextKey> {
  static void Read(const Json& j, TextKey& out, LoadContext& c, const std::string& p);
};

}  // namespace vornik
