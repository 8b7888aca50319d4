// A broken content folder is refused before anything runs: exit status 2 and a message
// naming the file (under the folder given with --content) and the JSON path, never a
// crash, an abort or a hang. Each case breaks one thing in a copy of the shipped content.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/run_vornik.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using testing::ProgramRun;

/// A hang counts as a failure, not a stuck suite.
ProgramRun RunVornik(const std::string& args) { return testing::RunVornik(args, "timeout 60 "); }

/// A copy of the shipped content whose JSON files a case edits.
class ContentCopy {
 public:
  // Each instance gets its own full copy, so an edit reaches neither the shipped content nor
  // another case.
  ContentCopy() { fs::copy(VORNIK_SOURCE_CONTENT, dir_.path(), fs::copy_options::recursive); }
  std::string root() const { return dir_.str(); }
  Json Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    // The last two arguments make a syntax error throw and let the file contain comments. Comments
    // are not kept in the value, so a file that is read and written back loses them.
    return Json::parse(in, nullptr, true, true);
  }
  /// Writes `text` as it stands (content too deep for a JSON value to hold).
  void WriteText(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
  /// Writes `j`; a string "@raw:TEXT" is written as TEXT (numbers JSON cannot hold, a
  /// key given twice).
  void Write(const std::string& file, const Json& j) const {
    std::string text = j.dump(1);
    // The search starts again from the front after each replacement, because the text has changed
    // length. For "@raw:1e400" it finds the opening quote, skips the six characters up to and
    // including the colon, and puts the bare 1e400 in place of the whole string, quotes included.
    for (size_t at; (at = text.find("\"@raw:")) != std::string::npos;) {
      size_t end = at + 1;
      // A quote after a backslash belongs to the string, so the scan goes on to the closing one.
      while ((end = text.find('"', end + 1)) != std::string::npos && text[end - 1] == '\\') {
      }
      std::string raw = text.substr(at + 6, end - at - 6);
      // dump() escaped the quotes inside the text, and this undoes it: 5, \"maxHp\": 6 becomes 5,
      // "maxHp": 6, which after the field's own key gives maxHp twice. Other escapes stay as
      // dump() wrote them.
      for (size_t q; (q = raw.find("\\\"")) != std::string::npos;) raw.replace(q, 2, "\"");
      text.replace(at, end - at + 1, raw);
    }
    std::ofstream(dir_ / file) << text;
  }
  /// The scene file of level 1:1 (the one --level 1:1 plays), as the catalogue and the
  /// build list name it.
  std::string FirstLevelScene() const {
    Json menu = Read("scenes/menu.json");
    int index = -1;
    // Relies on the GameDataManager being a component of the menu's first object. Season 1 and
    // level 1 are array positions counted from zero, so both are the second entry.
    for (auto& c : menu["objects"][0]["components"])
      if (c["type"] == "GameDataManager") index = c["liveData"]["seasons"][1]["levels"][1]["buildIndex"];
    return Read("build.json")["scenes"][static_cast<size_t>(index)];
  }

 private:
  testing::TempDir dir_;
};

/// The JSON pointer of the first value below `j` (depth first) that `match` accepts.
std::optional<std::string> FindPath(const Json& j, const std::function<bool(const Json&)>& match,
                                    const std::string& at = "") {
  // The value itself is tested before its children, so an outer match wins over one nested in it.
  // A match at the root gives the empty path.
  if (match(j)) return at;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (auto p = FindPath(it.value(), match, at + "/" + it.key())) return p;
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (auto p = FindPath(j[i], match, at + "/" + std::to_string(i))) return p;
  }
  // Distinct from the empty string, which means that the root itself matched.
  return std::nullopt;
}
std::function<bool(const Json&)> ComponentOf(const std::string& type) {
  // The type is captured by value, because the returned function outlives the argument.
  return [type](const Json& v) { return v.is_object() && v.contains("type") && v["type"] == type; };
}

/// One break: the file it edits, how, and the place and reason the error must name.
struct BrokenCase {
  const char* name;
  std::string file;  // "" for the scene of level 1:1
  // Edits the file's JSON and returns the JSON path the error must name.
  std::function<std::string(Json&)> edit;
  // Looked for as a part of the program's output, so it need not be the whole message.
  const char* reason;
};

// Edits the first component of the type and returns the path of the field. Were the Structure at
// /components/3, setting maxHp would return /components/3/maxHp. A field the component does not
// list yet is added.
std::string Component(Json& j, const std::string& type, const std::string& field, const Json& value) {
  auto path = FindPath(j, ComponentOf(type));
  EXPECT_TRUE(path) << "no " << type;
  j[Json::json_pointer(*path)][field] = value;
  return *path + "/" + field;
}

void AddObject(Json& scene, const Json& components) {
  // Appended last, so the indices of the scene's own objects stay as they were and the new object
  // is found at size() - 1.
  scene["objects"].push_back({{"name", "Broken"}, {"components", components}});
}

// Goes first in the component lists below, which puts the collider under test at /components/1.
const Json kBody = {{"type", "Rigidbody2D"}};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Runs the program on one edited copy and checks the exit status, the place and the reason
// separately, so a refusal for another cause or at another place fails too.
TEST_P(BrokenContent, ExitsWithTwoNamingTheFileAndPlace) {
  const BrokenCase& bc = GetParam();
  ContentCopy content;
  const std::string file = bc.file.empty() ? content.FirstLevelScene() : bc.file;
  Json j = content.Read(file);
  const std::string path = bc.edit(j);
  content.Write(file, j);
  testing::TempDir data;
  // Ten headless frames let a run that wrongly accepts the content end by itself and fail on its
  // status. The run also gets a data folder of its own.
  ProgramRun r = RunVornik("--headless --level 1:1 --frames 10 --content " + content.root() + " --data-dir " + data.str());
  EXPECT_EQ(r.status, 2) << r.out;
  // An empty path: the place is wherever the first component needing the thing stands.
  const std::string place = path.empty() ? content.root() + "/" : content.root() + "/" + file + ": " + path + ": ";
  // The place ends in a colon and a space, so an expected /components/1 is not satisfied by
  // /components/12 or by /components/1/radius.
  EXPECT_NE(r.out.find(place), std::string::npos) << "expected " << place << " in:\n" << r.out;
  EXPECT_NE(r.out.find(bc.reason), std::string::npos) << r.out;
}

// The function at the end names each test after its case. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"NumberBeyondAnyType", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "Structure", "maxHp", "@raw:1e400"); }, "number overflow"},
        BrokenCase{"FloatBeyondItsField", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "Structure", "maxHp", 1e39); }, "out of range"},
        BrokenCase{"IntegerBeyondThirtyTwoBits", "scenes/menu.json",
                   [](Json& j) {
                     auto gdm = *FindPath(j, ComponentOf("GameDataManager"));
                     // 3e9 is above 2147483647, the largest signed 32-bit integer, though a double
                     // holds it exactly.
                     j[Json::json_pointer(gdm)]["liveData"]["seasons"][1]["levels"][0]["scoreMax"] = 3e9;
                     return gdm + "/liveData/seasons/1/levels/0/scoreMax";
                   },
                   "out of range"},
        BrokenCase{"StarsBeyondThree", "scenes/menu.json",
                   [](Json& j) {
                     auto gdm = *FindPath(j, ComponentOf("GameDataManager"));
                     // One above the largest allowed count, so a limit that is off by one would
                     // show.
                     j[Json::json_pointer(gdm)]["liveData"]["seasons"][1]["levels"][0]["starCount"] = 4;
                     return gdm + "/liveData/seasons/1/levels/0/starCount";
                   },
                   "out of range (0 to 3)"},
        BrokenCase{"HugeBox", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "BoxCollider2D", "size", {1e30, 1e30}); }, "not a positive size"},
        BrokenCase{"FlatBox", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "BoxCollider2D", "size", {0, 1}); }, "not a positive size"},
        BrokenCase{"NegativeRadius", "",
                   [](Json& j) {
                     AddObject(j, {kBody, {{"type", "CircleCollider2D"}, {"radius", -1}}});
                     // The index is taken after AddObject has appended the object, hence the minus
                     // one. The path goes down to the radius field, while the polygon cases below
                     // stop at the component.
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1/radius";
                   },
                   "not a positive size"},
        BrokenCase{"TwoPointPolygon", "",
                   [](Json& j) {
                     AddObject(j, {kBody, {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}}}}});
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1";
                   },
                   "needs at least 3 points"},
        BrokenCase{"PolygonWithoutArea", "",
                   [](Json& j) {
                     // Three points satisfy the count, so the check for area is reached; all lie
                     // on y = 0, and the area is zero.
                     AddObject(j, {kBody, {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {2, 0}}}}});
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1";
                   },
                   "enclose no area"},
        BrokenCase{"NegativeMass", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "Rigidbody2D", "mass", -1); }, "out of range"},
        BrokenCase{"NoGameDataManager", "scenes/menu.json",
                   [](Json& j) {
                     auto gdm = *FindPath(j, ComponentOf("GameDataManager"));
                     // For /objects/0/components/2 the list is /objects/0/components and the
                     // number after the last slash, 2, is the entry to erase.
                     auto list = gdm.substr(0, gdm.rfind('/'));
                     j[Json::json_pointer(list)].erase(std::stoul(gdm.substr(gdm.rfind('/') + 1)));
                     // Searched after the erase, because later components move up by one: a
                     // GameManager that stood at index 3 is now at index 2, and that is the path
                     // the error must name.
                     return *FindPath(j, ComponentOf("GameManager"));
                   },
                   "GameManager needs a GameDataManager on the same object"},
        BrokenCase{"NoLanguageLibrary", "scenes/menu.json",
                   [](Json& j) { return Component(j, "LocaleManager", "languageLibrary", nullptr); }, "required"},
        BrokenCase{"NoGameCamera", "",
                   [](Json& j) { return Component(j, "LevelManager", "gameCam", nullptr); }, "required"},
        BrokenCase{"NoLevelManagerTag", "templates/LevelKit.json",
                   [](Json& j) {
                     auto tagged = *FindPath(j, [](const Json& v) {
                       return v.is_object() && v.contains("tag") && v["tag"] == "LevelManager";
                     });
                     // The LevelManager component stays where it is and only the tag goes, so what
                     // fails is the lookup by tag.
                     j[Json::json_pointer(tagged)]["tag"] = "Untagged";
                     return std::string();  // named where the first piece needing it stands
                   },
                   "needs an active object tagged \"LevelManager\" with a LevelManager"},
        BrokenCase{"CatalogueNamesNoScene", "scenes/menu.json",
                   [](Json& j) {
                     auto gdm = *FindPath(j, ComponentOf("GameDataManager"));
                     // The error must stand at the catalogue entry that holds the bad number, not
                     // in the build list it points into.
                     j[Json::json_pointer(gdm)]["liveData"]["seasons"][1]["levels"][1]["buildIndex"] = 99;
                     return gdm + "/liveData/seasons/1/levels/1/buildIndex";
                   },
                   "build index 99 names no scene"},
        BrokenCase{"SeasonOfTheGridNamesNothing", "scenes/menu.json",
                   [](Json& j) {
                     auto path = *FindPath(j, ComponentOf("LevelSelect"));
                     j[Json::json_pointer(path)]["seasonId"] = 7;
                     // The path is that of the LevelSelect component, without /seasonId, since
                     // that is where this error is reported.
                     return path;
                   },
                   "seasonId 7 names no season"},
        // A key given twice would silently keep only its last value.
        BrokenCase{"KeyGivenTwice", "templates/WoodPlank.json",
                   [](Json& j) { return Component(j, "Structure", "maxHp", "@raw:5, \"maxHp\": 6"); },
                   "the key \"maxHp\" is given twice"},
        // Shapes the physics would leave out are refused where they stand.
        BrokenCase{"PolygonCrossingItself", "",
                   [](Json& j) {
                     // The edge from (3, 0) to (0, 2) meets the closing edge from (2, 2) to (0, 0)
                     // at (1.2, 1.2). The signed area is 1, not 0, so a check for area alone would
                     // let this outline through.
                     AddObject(j, {kBody, {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {3, 0}, {0, 2}, {2, 2}}}}});
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1";
                   },
                   "the polygon's outline crosses itself"},
        BrokenCase{"BoxScaledBelowThePhysicsSmallestSize", "",
                   [](Json& j) {
                     AddObject(j, {kBody, {{"type", "BoxCollider2D"}, {"size", {2, 0.25}}}});
                     // The size is positive as written and becomes too small only through the
                     // scale: 2 by 0.25 times 0.004 is 0.008 by 0.001.
                     j["objects"].back()["transform"] = {{"scale", {0.004, 0.004}}};
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1";
                   },
                   "smallest size"},
        BrokenCase{"CircleScaledBelowThePhysicsSmallestSize", "",
                   [](Json& j) {
                     AddObject(j, {kBody, {{"type", "CircleCollider2D"}, {"radius", 0.5}}});
                     // 0.5 times 0.002 is the 0.001 that the expected message quotes.
                     j["objects"].back()["transform"] = {{"scale", {0.002, 0.002}}};
                     return "/objects/" + std::to_string(j["objects"].size() - 1) + "/components/1";
                   },
                   "radius 0.001 is below the physics engine's smallest size"},
        BrokenCase{"ReferenceMatchingTwoSiblings", "",
                   [](Json& j) {
                     j["objects"].push_back({{"template", "ShotMarker"}, {"name", "Shot1"}});
                     // The error belongs to the reference that has become ambiguous, the first
                     // entry of shotsRemaining, not to the object added here.
                     return *FindPath(j, ComponentOf("LevelManager")) + "/shotsRemaining/0";
                   },
                   "\"Shot1\" matches 2 objects"},
        BrokenCase{"UnknownKeyOfTheBuildList", "build.json",
                   [](Json& j) {
                     // The real "scenes" list is left intact, so the unknown key is the one thing
                     // wrong with the file.
                     j["scens"] = Json::array();
                     return std::string("/scens");
                   },
                   "unknown key of the build list"},
        BrokenCase{"LanguageFileThatCannotBeOpened", "lang/library.json",
                   [](Json& j) {
                     j["languages"].push_back("xx");
                     return "/languages/" + std::to_string(j["languages"].size() - 1);
                   },
                   "the language file"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Content too deep, too large or doubling on itself is refused in a moment, before
// anything recurses past the stack or the load runs on for minutes; content just within
// the limits loads. Each case writes whole files into the copy.
struct HugeCase {
  const char* name;
  // Writes the files and returns the start of the place the error must name ("" when
  // the content must load).
  std::function<std::string(const ContentCopy&)> write;
  // Not looked at when write returns an empty place, so the cases that must load leave it empty.
  const char* reason;
};

/// An object holding `depth` objects nested through children, as JSON text.
std::string NestedObjects(int depth) {
  std::string text;
  // Plain loops over text keep the test itself from recursing at great depth. A depth of 3 writes
  // two openings, the innermost object and two closings; each object but the innermost adds two
  // JSON levels, itself and its children array.
  for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "N"})";
  for (int i = 1; i < depth; ++i) text += "]}";
  return text;
}

/// The level 1:1 scene with `objects` (JSON text) after its own.
std::string WithObjects(const ContentCopy& content, const std::string& objects) {
  const std::string file = content.FirstLevelScene();
  Json scene = content.Read(file);
  // A placeholder marks the spot, and the text goes in after dump(), so `objects` never has to
  // become a Json value. It may hold several objects separated by commas, as Planks returns.
  scene["objects"].push_back("@objects");
  std::string text = scene.dump(1);
  // 10 is the length of "@objects" with its two quotes, so the string is replaced whole.
  text.replace(text.find("\"@objects\""), 10, objects);
  content.WriteText(file, text);
  return file;
}

/// `count` pieces of the shipped wood plank, side by side in rows.
std::string Planks(int count) {
  std::string text;
  // 200 planks to a row, two units apart both ways, starting at y = 40. Plank 401 has 401 % 200 =
  // 1 and 401 / 200 = 2, so it stands at (2, 44). The number in the name keeps the names distinct.
  for (int i = 0; i < count; ++i)
    text += std::string(i ? ", " : "") + R"({"template": "WoodPlank", "name": "P)" + std::to_string(i) +
            R"(", "transform": {"position": [)" + std::to_string((i % 200) * 2) + ", " +
            std::to_string(40 + (i / 200) * 2) + "]}}";
  return text;
}

/// The level kit's LevelManager with a list of `count` references.
void ReferenceList(const ContentCopy& content, size_t count) {
  Json kit = content.Read("templates/LevelKit.json");
  Json& manager = kit["children"][0]["components"][0];
  // The position of the manager is fixed here and again in the path one case expects, so a change
  // to the kit's layout shows up as this failure.
  EXPECT_EQ(manager["type"], "LevelManager");
  // The shipped list is replaced, not extended, so that it holds exactly `count` entries.
  manager["trails"] = Json::array();
  for (size_t i = 0; i < count; ++i) manager["trails"].push_back({{"ref", "."}});
  content.Write("templates/LevelKit.json", kit);
}

class HugeContent : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeContent, IsRefusedNamingThePlaceOrLoads) {
  const HugeCase& hc = GetParam();
  ContentCopy content;
  const std::string place = hc.write(content);
  testing::TempDir data;
  ProgramRun r = RunVornik("--headless --level 1:1 --frames 10 --content " + content.root() + " --data-dir " + data.str());
  // A case that must load ends here, as there is no place or reason to look for.
  if (place.empty()) {
    EXPECT_EQ(r.status, 0) << r.out;
    return;
  }
  // Failure messages show the first 2000 characters only, since output about such content can be
  // very long. The searches below still cover all of it.
  EXPECT_EQ(r.status, 2) << r.out.substr(0, 2000);
  const std::string where = content.root() + "/" + place;
  EXPECT_NE(r.out.find(where), std::string::npos) << "expected " << where << " in:\n" << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find(hc.reason), std::string::npos) << r.out.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeContent,
    ::testing::Values(
        HugeCase{"SixtyThousandNestedObjectsInAnUnusedTemplate",
                 [](const ContentCopy& c) {
                   c.WriteText("templates/Deep.json", NestedObjects(60000));
                   std::string path;
                   // The root object is JSON level 1 and each /children/0 adds two levels, an
                   // array and an object. After 128 steps that is 2 * 128 + 1 = 257, the first
                   // level past 256.
                   for (int i = 0; i < 128; ++i) path += "/children/0";
                   return "templates/Deep.json: " + path + ": ";
                 },
                 "nested deeper than 256 levels"},
        HugeCase{"SixteenThousandNestedObjectsInAScene",
                 [](const ContentCopy& c) { return WithObjects(c, NestedObjects(16000)) + ": /objects/"; },
                 "nested deeper than 256 levels"},
        HugeCase{"ObjectsNestedPastTheDepth",
                 [](const ContentCopy& c) {
                   // 100 nested objects make 199 JSON levels, and the scene's root and its objects
                   // array add two. These 201 stay under the 256 allowed, so the limit on objects
                   // is the one that is hit, and the file can still be read back below.
                   const std::string file = WithObjects(c, NestedObjects(100));
                   const size_t index = c.Read(file)["objects"].size() - 1;
                   std::string path = "/objects/" + std::to_string(index);
                   // The outermost added object counts as level 1, so 64 steps down stands the
                   // 65th, the first one too deep.
                   for (int i = 0; i < 64; ++i) path += "/children/0";
                   return file + ": " + path + ": ";
                 },
                 "objects nested deeper than 64 levels"},
        HugeCase{"TemplatesNestedPastTheDepth",
                 [](const ContentCopy& c) {
                   // 40 objects deep in the template, placed 30 deep in the scene.
                   c.WriteText("templates/Tower.json", NestedObjects(40));
                   std::string inner = R"({"template": "Tower"})";
                   // Adds 29 wrappers, which makes the root of Tower the 30th object down. The
                   // deepest is then at 29 + 40 = 69, past 64, though neither the scene's nesting
                   // nor the template's exceeds the limit alone.
                   for (int i = 1; i < 30; ++i) inner = R"({"name": "N", "children": [)" + inner + "]}";
                   const std::string file = WithObjects(c, inner);
                   return file + ": /objects/";
                 },
                 "objects nested deeper than 64 levels"},
        HugeCase{"UnusedTemplatesEachIncludingTheNextTwice",
                 [](const ContentCopy& c) {
                   // Twice24 is a single leaf, and each file before it makes one object plus twice
                   // what the next one makes: 1, 3, 7 and so on, up to 2^25 - 1 = 33554431 for
                   // Twice0. A few short files are thus enough to pass the limit.
                   for (int i = 0; i < 25; ++i) {
                     const std::string next = "Twice" + std::to_string(i + 1);
                     c.WriteText("templates/Twice" + std::to_string(i) + ".json",
                                 i == 24 ? R"({"name": "Leaf"})"
                                         : R"({"children": [{"template": ")" + next + R"("}, {"template": ")" + next +
                                               R"(", "name": "Second"}]})");
                   }
                   // The root of the file is written as a single slash here.
                   return std::string("templates/Twice0.json: /: ");
                 },
                 "makes more than 20000 objects"},
        HugeCase{"FiftyThousandPieces",
                 [](const ContentCopy& c) { return WithObjects(c, Planks(50000)) + ": /objects/"; },
                 "more than 20000 objects"},
        HugeCase{"PiecesWithinTheLimit", [](const ContentCopy& c) { WithObjects(c, Planks(19000)); return std::string(); },
                 ""},
        HugeCase{"FourHundredThousandReferencesInAList",
                 [](const ContentCopy& c) {
                   // Far above the limit of 10000, which the case after this one meets exactly and
                   // must load with. The error names the list field and not one of its entries.
                   ReferenceList(c, 400000);
                   return std::string("templates/LevelKit.json: /children/0/components/0/trails: ");
                 },
                 "a list field holds at most 10000"},
        HugeCase{"ReferencesWithinTheLimit", [](const ContentCopy& c) { ReferenceList(c, 10000); return std::string(); },
                 ""}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornik
