/*
 * Holds just the latest notice and a real-time deadline; nothing erases the text, Current simply
 * stops returning it once the deadline is reached.
 */
#include "engine/core/notice.h"

#include "engine/core/engine.h"

namespace vornik {

VORNIK_SUBSYSTEM(Notice);

Notice& Notice::Of(Engine& engine) { return *engine.GetSubsystem<Notice>(); }

void Notice::Show(std::string text) {
  text_ = std::move(text);
  until_ = engine_.time.realtimeSinceStartup() + kShownSeconds;
  engine_.trace.Emit("notice", {{"text", text_}});
}

const std::string& Notice::Current() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return engine_.time.realtimeSinceStartup() < until_ ? text_ : none;
}

}  // namespace vornik
