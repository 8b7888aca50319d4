#pragma once
// The save-file tool for players and level designers:
//   vornik save dump FILE         prints the save file as JSON
//   vornik save write JSON FILE   writes a save file from JSON ("-" reads standard input)
#include <ostream>
#include <string>

namespace vornik {

/// Exit codes of the save tool.
enum SaveToolExit : int {
  SaveToolOk = 0,
  SaveToolIoError = 1,  ///< a file cannot be read or written
  SaveToolBadData = 2,  ///< a damaged save file or invalid JSON
};

/// Prints file as JSON (see progress_json.h) on out. A damaged file gives a message on
/// err that names the file, the byte offset and what was expected there.
int RunSaveDump(const std::string& file, std::ostream& out, std::ostream& err);

/// Reads JSON from jsonFile ("-" for standard input) and replaces file with the save
/// file for it, atomically. Invalid JSON gives a message naming the JSON path or the
/// line and column; a save beyond the size the game reads (which it would keep aside
/// as damaged) is refused too; nothing is written then. Values out of the game's
/// ranges are written as given: the tool also makes damaged files for testing.
int RunSaveWrite(const std::string& jsonFile, const std::string& file, std::ostream& err);

}  // namespace vornik
