// Fuzz target: the save file reader. Any input is either refused with an error or
// read into progress that the writer can write; what it writes must read back to the
// same bytes again, so a save the game accepted once survives every later save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/progress/progress_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornik::Result<vornik::GameData> read = vornik::ReadGameData(std::span<const std::uint8_t>(data, size));
  if (!read) return 0;
  auto written = vornik::WriteGameData(*read);
  if (!written) std::abort();  // the reader accepted a name that cannot be written
  vornik::Result<vornik::GameData> again = vornik::ReadGameData(*written);
  if (!again) std::abort();
  // Compared as bytes: coins may be NaN, which never equals itself.
  auto rewritten = vornik::WriteGameData(*again);
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
