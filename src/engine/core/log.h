#pragma once
// The debug log: plain lines to stderr and into the trace as {"event":"log","text":…}.
#include <string>

namespace vornik {

/// Writes one debug log line through the running engine (stderr only when none runs).
void Log(const std::string& text);

}  // namespace vornik
