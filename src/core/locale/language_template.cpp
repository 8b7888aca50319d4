/*
 * Reads a language library and the language files it names into one shared, read-only record, and
 * refuses it whole if anything in it is wrong. The default template is read first, then the
 * offered languages, and then each file's keys are compared with the default's. Problems go to the
 * LoadContext as they are found, so one load can report many, and the reference stays null after a
 * failure. An accepted library is cached for the rest of the run, and text keys are looked up
 * through the same cache.
 */
#include "core/locale/language_template.h"

#include <filesystem>
#include <map>

#include "engine/render/content_cache.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template_library.h"

// The field names here are also JSON keys that each language file must hold: a text added to the
// struct and to this list is reported as missing until the file has it. name and texts are left
// out because ReadTemplate fills them itself.
VORNIK_STRUCT(vornik::LanguageTemplate, VORNIK_FIELD(language), VORNIK_FIELD(NOMIC_TEXT),
              VORNIK_FIELD(RETURNMENU_POPUP_TEXT), VORNIK_FIELD(SETTINGS_HEADER), VORNIK_FIELD(SETTINGS_MUTESOUNDS),
              VORNIK_FIELD(SETTINGS_MUTEMUSIC), VORNIK_FIELD(RATEME_HEADER), VORNIK_FIELD(RATEME_TEXT),
              VORNIK_FIELD(RATEME_LINK), VORNIK_FIELD(NEWHIGHSCORE_TEXT), VORNIK_FIELD(HIGHSCORE_TEXT),
              VORNIK_FIELD(SCORE_TEXT), VORNIK_FIELD(LOSESCREEN_HEADER), VORNIK_FIELD(LOSESCREEN_TEXT),
              VORNIK_FIELD(TUTORIAL_H_TAP_TEXT), VORNIK_FIELD(TUTORIAL_H_WELCOME_TEXT),
              VORNIK_FIELD(TUTORIAL_H_SLIDER_TEXT), VORNIK_FIELD(TUTORAL_H_TOGGLE_TEXT),
              VORNIK_FIELD(TUTORIAL_H_INFORMDEFAULTS_TEXT), VORNIK_FIELD(TUTORIAL_STEP1_TEXT),
              VORNIK_FIELD(TUTORIAL_STEP2_TEXT), VORNIK_FIELD(TUTORIAL_STEPPOINTS_TEXT),
              VORNIK_FIELD(TUTORIAL_STEP3_TEXT), VORNIK_FIELD(TUTORIAL_STEP4_TEXT),
              VORNIK_FIELD(WINSCREEN_LEVELCLEARED_TEXT), VORNIK_FIELD(WINSCREEN_WARMINGUP_TEXT),
              VORNIK_FIELD(WINSCREEN_GOODJOB_TEXT), VORNIK_FIELD(WINSCREEN_EXCELLENT_TEXT),
              VORNIK_FIELD(WINSCREEN_ACE_TEXT), VORNIK_FIELD(WINSCREEN_EARNED_TEXT), VORNIK_FIELD(PAUSE_EPISODE_TEXT),
              VORNIK_FIELD(PAUSE_LEVEL_TEXT), VORNIK_FIELD(CURTAIN_LEVEL_TEXT), VORNIK_FIELD(LOSESCREEN_TEXT_MANY));

namespace vornik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameLanguageLibrary = "lang/library.json";

// The language file `name` of a library; one that cannot be opened is named where the
// library names it (libraryDisplay and the JSON path where).
std::shared_ptr<const LanguageTemplate> ReadTemplate(const fs::path& folder, const std::string& displayFolder,
                                                     const std::string& name, LoadContext& c,
                                                     const std::string& libraryDisplay, const std::string& where) {
  std::string display = displayFolder + "/" + name + ".json";
  std::error_code ec;
  if (!fs::is_regular_file(folder / (name + ".json"), ec)) {
    LoadContext::Scope scope(c, libraryDisplay, nullptr);
    c.Error(where, "the language file " + display + " cannot be opened (" +
                       (fs::exists(folder / (name + ".json"), ec) ? "not a regular file" : "no such file") + ")");
    return nullptr;
  }
  Json j;
  try {
    j = ReadJsonFile((folder / (name + ".json")).string(), display);
  } catch (const ContentError& e) {
    c.AddError(e.what());
    return nullptr;
  }
  auto t = std::make_shared<LanguageTemplate>();
  t->name = name;
  LoadContext::Scope scope(c, display, nullptr);
  if (!j.is_object()) {
    c.Error("", "expected an object of texts by key, found " + JsonKindName(j));
    // The template is still returned, so the caller keeps it by name and does not read the file a
    // second time; the reported error is enough to reject the library.
    return t;
  }
  // The named fields through their table; every other key is a label's text.
  Json fields = Json::object();
  const auto& table = FieldCodec<LanguageTemplate>::Table();
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A named text goes two ways: into fields for its member, and into texts so that Find also
    // reaches it by key. language is an enumeration value and stays out of texts.
    if (table.Find(it.key())) fields[it.key()] = it.value();
    if (it.key() == "language") continue;
    if (!it.value().is_string()) {
      c.Error("/" + it.key(), "expected a text, found " + JsonKindName(it.value()));
      continue;
    }
    t->texts[it.key()] = it.value().get<std::string>();
  }
  FieldCodec<LanguageTemplate>::Read(fields, *t, c, "");
  // Every text must be written: a missing one would show an empty label in play.
  for (const auto& field : table.entries())
    if (!j.contains(field.name)) c.Error("/" + field.name, "missing");
  return t;
}

}  // namespace

void FieldCodec<LanguageLibraryRef>::Read(const Json& j, LanguageLibraryRef& out, LoadContext& c,
                                          const std::string& p) {
  out = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) return detail::ExpectKind(false, "a language library file name", j, c, p);
  const std::string relative = j.get<std::string>();
  const fs::path file = fs::path(c.contentRoot()) / relative;
  std::error_code ec;
  // The canonical path makes different spellings of one file, such as lang/library.json and
  // lang/../lang/library.json, share one cache entry.
  const std::string key = fs::weakly_canonical(file, ec).string();
  static std::map<std::string, LanguageLibraryRef> cache;  // read-only records, shared
  if (auto it = cache.find(key); it != cache.end()) {
    out = it->second;
    return;
  }
  // Errors already in the context belong to other content: with 3 before and 3 after, the library
  // is accepted; with 4 after, it is not.
  const size_t errorsBefore = c.errors().size();
  const std::string display = ContentDisplayName(c.contentRoot(), file);
  Json lib;
  try {
    lib = ReadJsonFile(file.string(), display);
  } catch (const ContentError& e) {
    c.Error(p, std::string("cannot use the language library: ") + e.what());
    return;
  }
  auto library = std::make_shared<LanguageLibrary>();
  const std::string displayFolder = fs::path(display).parent_path().generic_string();
  std::map<std::string, const LanguageTemplate*> byName;
  // Gives one template per name: a file that is both the default and an offered language is read
  // once, and both places get the same pointer. A file that gave no template is not remembered, so
  // each place naming it reports again.
  auto use = [&](const Json& name, const std::string& where) -> const LanguageTemplate* {
    if (!name.is_string()) {
      LoadContext::Scope scope(c, display, nullptr);
      c.Error(where, "expected a language file name, found " + JsonKindName(name));
      return nullptr;
    }
    std::string n = name.get<std::string>();
    if (auto it = byName.find(n); it != byName.end()) return it->second;
    auto t = ReadTemplate(file.parent_path(), displayFolder, n, c, display, where);
    if (!t) return nullptr;
    // defaultTemplate and languages hold plain pointers; this shared one keeps their targets alive
    // with the library.
    library->owned.push_back(t);
    return byName[n] = t.get();
  };
  {
    LoadContext::Scope scope(c, display, nullptr);
    if (!lib.is_object() || !lib.contains("defaultTemplate") || !lib.contains("languages") ||
        !lib["languages"].is_array()) {
      c.Error("", "expected {\"defaultTemplate\": \"en\", \"languages\": [\"en\", …]}");
      return;
    }
    for (auto it = lib.begin(); it != lib.end(); ++it)
      if (it.key() != "defaultTemplate" && it.key() != "languages") c.Error("/" + it.key(), "unknown key");
  }
  library->defaultTemplate = use(lib["defaultTemplate"], "/defaultTemplate");
  for (size_t i = 0; i < lib["languages"].size(); ++i)
    if (auto* t = use(lib["languages"][i], "/languages/" + std::to_string(i))) library->languages.push_back(t);
  // The default language decides which keys there are; the others follow it.
  if (const LanguageTemplate* d = library->defaultTemplate) {
    // Checks both directions, so the files end up with exactly the default's keys: if en has
    // BUTTON_BACK and de lacks it, de.json gets the error, and a key found only in de is refused
    // too.
    for (const auto& t : library->owned) {
      if (t.get() == d) continue;
      LoadContext::Scope scope(c, displayFolder + "/" + t->name + ".json", nullptr);
      for (const auto& [key, text] : d->texts)
        if (!t->texts.count(key)) c.Error("/" + key, "missing (" + d->name + ".json has it)");
      for (const auto& [key, text] : t->texts)
        if (!d->texts.count(key)) c.Error("/" + key, "unknown key (not in the default language " + d->name + ".json)");
    }
  }
  // A null from use comes with an error, so a library that gets past here has a default template,
  // which the TextKey reader relies on. A rejected one is not cached and is read again on the next
  // request.
  if (c.errors().size() != errorsBefore) return;
  out = library;
  cache[key] = library;
}

LanguageLibraryRef GameLanguageLibrary(LoadContext& c, const std::string& jsonPath) {
  LanguageLibraryRef library;
  FieldCodec<LanguageLibraryRef>::Read(Json(kGameLanguageLibrary), library, c, jsonPath);
  return library;
}

void FieldCodec<TextKey>::Read(const Json& j, TextKey& out, LoadContext& c, const std::string& p) {
  if (!j.is_string()) return detail::ExpectKind(false, "a text key", j, c, p);
  out.key = j.get<std::string>();
  LanguageLibraryRef library = GameLanguageLibrary(c, p);
  // The library has already reported why it is unusable; the key cannot be judged without it.
  if (!library) return;
  // The default template stands for all languages, since an accepted library has the same keys in
  // each.
  if (!library->defaultTemplate->Find(out.key))
    c.Error(p, "no text \"" + out.key + "\" in the language files (" + std::string(kGameLanguageLibrary) + ")");
}

}  // namespace vornik
