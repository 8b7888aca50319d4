/*
 * Converts save files to JSON and back for the command line. Both directions pass through
 * GameData: a dump reads bytes, decodes them and prints, while a write parses JSON, encodes it and
 * stores the result. Each step that fails prints one message and returns at once, with separate
 * codes for input or output trouble and for bad data.
 */
#include "tools/save/save_tool.h"

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/progress/progress_file.h"
#include "core/progress/progress_json.h"
#include "engine/io/files.h"

namespace vornik {
namespace {

// The JSON of the largest save the game reads, with room to spare.
constexpr std::size_t kMaxSaveJsonBytes = 8 * kMaxStoredFileBytes;

}  // namespace

int RunSaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
  Result<Bytes> bytes = ReadFile(file);
  if (!bytes) {
    err << "vornik save dump: " << bytes.ErrorMessage() << "\n";
    return SaveToolIoError;
  }
  Result<GameData> data = ReadGameData(*bytes);
  if (!data) {
    err << "vornik save dump: " << file << ": damaged save file: " << data.ErrorMessage() << "\n";
    return SaveToolBadData;
  }
  // Text that is not valid UTF-8 would make dump throw; with this handler it prints replacement
  // characters, so such text does not survive a dump and a write unchanged.
  out << GameDataToJson(*data).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
      << "\n";
  return SaveToolOk;
}

int RunSaveWrite(const std::string& jsonFile, const std::string& file, std::ostream& err) {
  std::string text;
  if (jsonFile == "-") {
    char buffer[64 * 1024];
    // The last, short read sets the fail state yet still delivers bytes, which gcount reports:
    // 100000 bytes arrive as 65536 and then 34464. Checking the size per chunk keeps endless input
    // from filling memory.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
      if (text.size() > kMaxSaveJsonBytes) {
        err << "vornik save write: standard input: larger than " << kMaxSaveJsonBytes
            << " bytes, which no save's JSON is\n";
        return SaveToolBadData;
      }
    }
    // The loop ends the same way at end of input and on a read error; only bad() tells them apart.
    if (std::cin.bad()) {
      err << "vornik save write: cannot read standard input\n";
      return SaveToolIoError;
    }
  } else {
    Result<Bytes> bytes = ReadFile(jsonFile, kMaxSaveJsonBytes);
    if (!bytes) {
      err << "vornik save write: " << bytes.ErrorMessage() << "\n";
      return SaveToolIoError;
    }
    text.assign(bytes->begin(), bytes->end());
  }
  const std::string source = jsonFile == "-" ? "standard input" : jsonFile;
  Result<GameData> data = ParseGameDataJson(text);
  if (!data) {
    err << "vornik save write: " << source << ": " << data.ErrorMessage() << "\n";
    return SaveToolBadData;
  }
  Result<Bytes> bytes = WriteGameData(*data);
  if (!bytes) {
    err << "vornik save write: " << source << ": " << bytes.ErrorMessage() << "\n";
    return SaveToolBadData;
  }
  // A save the game would not read (it keeps it aside as damaged) is refused.
  if (bytes->size() > kMaxStoredFileBytes) {
    err << "vornik save write: " << source << ": the save file would be " << bytes->size()
        << " bytes, larger than the " << kMaxStoredFileBytes
        << " the game reads; it would keep such a save aside as damaged\n";
    return SaveToolBadData;
  }
  // The output file is first touched here, so every refusal above leaves an existing save as it
  // was.
  Status written = WriteOutputFile(file, *bytes);
  if (!written) {
    err << "vornik save write: " << written.ErrorMessage() << "\n";
    return SaveToolIoError;
  }
  return SaveToolOk;
}

}  // namespace vornik
