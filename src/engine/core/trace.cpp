/*
 * Builds one ordered JSON object per event and hands that same object first to the stream, as one
 * line, and then to the listeners in the order they were added.
 */
#include "engine/core/trace.h"

#include <cmath>

#include "engine/core/time.h"

namespace vornik {

void Trace::Emit(const std::string& event, const TraceFields& fields) {
  if (!enabled()) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["frame"] = time_.frameCount();
  // Microsecond resolution keeps lines short and stable.
  line["time"] = std::round(time_.time() * 1e6) / 1e6;
  line["event"] = event;
  // A field named frame, time or event replaces the value set above and keeps its place in the
  // line.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  if (out_) *out_ << line.dump() << '\n';
  for (auto& l : listeners_) l(line);
}

}  // namespace vornik
