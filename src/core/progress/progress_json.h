#pragma once
// GameData as JSON, for players and level designers:
// {"coins":…,"marshmellows":…,"seasons":[{"seasonName":…,"levels":[{"buildIndex":…,
//  "isLocked":…,"scoreMax":…,"score":…,"starCount":…}]}]}
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "core/progress/game_data.h"
#include "engine/io/result.h"

namespace vornik {

/// The JSON of data, keys in the order above. A float is written with the fewest digits that read
/// back as the same float (0.1f as 0.1); a non-finite one as the string "NaN", "Infinity" or
/// "-Infinity", which GameDataFromJson reads back.
nlohmann::ordered_json GameDataToJson(const GameData& data);

/// GameData from JSON: every key is required and no other key is allowed (a typing
/// error never passes silently); the integers must fit 32 bits, the floats a 32-bit
/// float. Errors name the place as a JSON pointer, e.g.
/// "JSON /seasons/1/levels/0/score: expected a 32-bit integer, found 2.5".
Result<GameData> GameDataFromJson(const nlohmann::json& json);

/// Parses JSON text, then GameDataFromJson. Syntax errors name line and column.
Result<GameData> ParseGameDataJson(std::string_view text);

}  // namespace vornik
