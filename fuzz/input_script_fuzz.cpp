// Fuzz target: the input-script parser. Any text is either refused with an
// InputScriptError or parsed into events that can be fed to the engine's input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/input.h"
#include "platform/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vornik::InputScript script;
  try {
    script = vornik::InputScript::Parse(text, "fuzz.input");
  } catch (const vornik::InputScriptError&) {
    return 0;
  }
  // Feed the events in a few steps across the script, as frames would.
  vornik::Input input;
  const double last = script.lastEventTime();
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    script.Feed(std::isfinite(last) ? last * i / kSteps : last, input);
    input.Poll();
  }
  return 0;
}
