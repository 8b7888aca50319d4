/*
 * Writes a line to stderr unless the current engine disables that, and to that engine's trace.
 */
#include "engine/core/log.h"

#include <iostream>

#include "engine/core/engine.h"

namespace vornik {

void Log(const std::string& text) {
  Engine* e = Engine::TryCurrent();
  if (!e || e->logToStderr) std::cerr << text << '\n';
  if (e) e->trace.Emit("log", {{"text", text}});
}

}  // namespace vornik
