/*
 * Turns GameData into JSON and JSON back into GameData, strictly enough that a mistyped key or a
 * number that does not fit is an error naming its place. Text is parsed first and then handed to
 * JsonReader, which walks from the root down to seasons and levels, extending a path as it goes.
 * The first problem stops the walk by throwing Invalid, and GameDataFromJson turns that into an
 * Error, so callers get a Result instead of that exception.
 */
#include "core/progress/progress_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/json_text.h"

namespace vornik {
namespace {

using nlohmann::json;

struct Invalid {
  std::string message;
};

// Float as JSON: the shortest decimal that reads back as the same float, held as
// the double of that decimal, so that the text shows no float-to-double digits.
nlohmann::ordered_json FloatJson(float f) {
  // JSON has no number for these values, so they become strings that JsonReader::Float accepts.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // 0.1f prints as 0.1 and becomes the double 0.1, where a plain cast would show
  // 0.10000000149011612. The longest such text of a float has 15 characters, so 32 are enough.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, f).ptr;
  double d = 0;
  std::from_chars(text, end, d);
  return d;
}

class JsonReader {
 public:
  GameData Read(const json& j) {
    // Keys runs before the at() calls, here and in the other readers: at() on a missing key would
    // throw the library's own exception, which GameDataFromJson does not catch.
    Keys(j, "", {"coins", "marshmellows", "seasons"});
    GameData data;
    data.coins = Float(j.at("coins"), "/coins");
    data.marshmellows = Float(j.at("marshmellows"), "/marshmellows");
    const json& seasons = Array(j.at("seasons"), "/seasons");
    for (std::size_t i = 0; i < seasons.size(); ++i) {
      data.seasons.push_back(ReadSeason(seasons[i], "/seasons/" + std::to_string(i)));
    }
    return data;
  }

 private:
  [[noreturn]] static void Fail(const std::string& path, const std::string& expected,
                                const json& found) {
    // Objects and arrays are named by kind only. For other values, replace keeps dump from
    // throwing on a string that is not valid UTF-8.
    std::string text = found.is_structured()
                           ? std::string("an ") + found.type_name()
                           : found.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    throw Invalid{"JSON " + (path.empty() ? std::string("root") : path) + ": expected " + expected +
                  ", found " + text};
  }

  // j must be an object with exactly these keys.
  static void Keys(const json& j, const std::string& path,
                   std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(path, "an object", j);
    // Missing keys are reported before unknown ones, so a misspelt score shows up as score not
    // found.
    for (const char* key : keys) {
      if (!j.contains(key)) {
        throw Invalid{"JSON " + (path.empty() ? std::string("root") : path) +
                      ": expected the key \"" + key + "\", found none"};
      }
    }
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) {
        throw Invalid{"JSON " + path + "/" + key + ": unknown key (expected one of the keys of " +
                      (path.empty() ? std::string("the root") : path) + ")"};
      }
    }
  }

  static const json& Array(const json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "an array", j);
    return j;
  }

  static float Float(const json& j, const std::string& path) {
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
      if (s == "Infinity") return std::numeric_limits<float>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!j.is_number()) Fail(path, "a number", j);
    double d = j.get<double>();
    // Beyond the largest float by half a step or more, the value would become infinite.
    if (std::abs(d) >= std::ldexp(2.0 - std::ldexp(1.0, -24), 127)) {
      Fail(path, "a number within the range of a 32-bit float", j);
    }
    return static_cast<float>(d);
  }

  static int Int(const json& j, const std::string& path) {
    // The library keeps non-negative integers from text as unsigned and negative ones as signed,
    // so each kind is compared in its own type. Without the unsigned test below,
    // 18446744073709551615 would be read as -1 and accepted. 2.0 is held as a floating-point
    // number and refused.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= INT32_MAX) return j.get<int>();
    if (j.is_number_integer() && !j.is_number_unsigned()) {
      std::int64_t v = j.get<std::int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    Fail(path, "a 32-bit integer", j);
  }

  static Season ReadSeason(const json& j, const std::string& path) {
    Keys(j, path, {"seasonName", "levels"});
    Season season;
    const json& name = j.at("seasonName");
    if (!name.is_string()) Fail(path + "/seasonName", "a string", name);
    season.seasonName = name.get<std::string>();
    const json& levels = Array(j.at("levels"), path + "/levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      season.levels.push_back(ReadLevel(levels[i], path + "/levels/" + std::to_string(i)));
    }
    return season;
  }

  static Level ReadLevel(const json& j, const std::string& path) {
    Keys(j, path, {"buildIndex", "isLocked", "scoreMax", "score", "starCount"});
    Level level;
    level.buildIndex = Int(j.at("buildIndex"), path + "/buildIndex");
    const json& locked = j.at("isLocked");
    if (!locked.is_boolean()) Fail(path + "/isLocked", "true or false", locked);
    level.isLocked = locked.get<bool>();
    level.scoreMax = Int(j.at("scoreMax"), path + "/scoreMax");
    level.score = Int(j.at("score"), path + "/score");
    level.starCount = Int(j.at("starCount"), path + "/starCount");
    return level;
  }
};

}  // namespace

nlohmann::ordered_json GameDataToJson(const GameData& data) {
  using ordered = nlohmann::ordered_json;
  ordered seasons = ordered::array();
  for (const Season& s : data.seasons) {
    ordered levels = ordered::array();
    for (const Level& l : s.levels) {
      // Each inner pair starts with a string, so the library builds an object from the list; the
      // ordered type keeps the keys as written here, where plain json would sort them.
      levels.push_back({{"buildIndex", l.buildIndex},
                        {"isLocked", l.isLocked},
                        {"scoreMax", l.scoreMax},
                        {"score", l.score},
                        {"starCount", l.starCount}});
    }
    ordered season = ordered::object();
    season["seasonName"] = s.seasonName;
    season["levels"] = std::move(levels);
    seasons.push_back(std::move(season));
  }
  ordered root = ordered::object();
  root["coins"] = FloatJson(data.coins);
  root["marshmellows"] = FloatJson(data.marshmellows);
  root["seasons"] = std::move(seasons);
  return root;
}

Result<GameData> GameDataFromJson(const nlohmann::json& json) {
  try {
    return JsonReader().Read(json);
  } catch (const Invalid& invalid) {
    return Error{invalid.message};
  }
}

Result<GameData> ParseGameDataJson(std::string_view text) {
  json j;
  try {
    // Comments in the text count as syntax errors.
    j = ParseJsonText(text, /*ignoreComments=*/false);
  } catch (const JsonTextError& e) {
    // A syntax error says its line and column itself; a value names its path.
    if (e.kind == JsonTextError::Kind::Syntax) return Error{std::string("JSON ") + e.what()};
    return Error{"JSON " + e.path + ": " + e.what()};
  }
  return GameDataFromJson(j);
}

}  // namespace vornik
