#pragma once
// The save file's content: GameData, Season and Level as an MS-NRBF object graph,
// the classes written under their own names without a namespace.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/progress/game_data.h"
#include "engine/io/result.h"
#include "engine/nrbf/graph.h"

namespace vornik {

/// The library that our files name as the declaring library of the three classes.
/// Readers (ours and the runtime's, with a name-based binder) do not depend on it.
inline constexpr std::string_view kProgressLibrary =
    "Vornik, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Builds GameData from a save file's bytes. The graph must hold exactly the shapes
/// that the runtime writes for the three classes: a root class "GameData", arrays
/// "Season[]" and "Level[]" of classes "Season" and "Level", members of the declared
/// types (found by name; members of other names are skipped; library names are
/// ignored). A null seasons or levels array or a null Season or Level is a damaged
/// file (the game never writes one, and the merge could not use it); a null
/// seasonName reads as "". Errors name the byte offset and what was expected.
Result<GameData> ReadGameData(std::span<const std::uint8_t> bytes);

/// The save file's bytes for data, in the runtime's own layout.
/// Fails only for a seasonName that is not UTF-8.
Result<std::vector<std::uint8_t>> WriteGameData(const GameData& data,
                                                std::string_view library = kProgressLibrary);

/// The object graph of data (what WriteGameData writes).
nrbf::Graph GameDataToGraph(const GameData& data, std::string_view library = kProgressLibrary);
/// GameData from an object graph, checked as ReadGameData describes.
Result<GameData> GameDataFromGraph(const nrbf::Graph& graph);

}  // namespace vornik
