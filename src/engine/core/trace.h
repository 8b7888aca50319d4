#pragma once
// The trace: one JSON line per game event ({"frame":…,"time":…,"event":"…",…}), read
// by tests and tools. Off unless a sink is attached; emitting to a detached trace costs
// one branch.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornik {

using TraceFields = nlohmann::ordered_json;

class Time;

class Trace {
 public:
  explicit Trace(const Time& time) : time_(time) {}

  bool enabled() const { return out_ != nullptr || !listeners_.empty(); }
  /// Writes the trace to `out` (null detaches).
  void AttachStream(std::ostream* out) { out_ = out; }
  /// Receives every event as a parsed object (tests read the trace this way).
  void AddListener(std::function<void(const nlohmann::ordered_json&)> listener) {
    listeners_.push_back(std::move(listener));
  }

  /// Emits an event with optional extra fields (an object, in the order given).
  void Emit(const std::string& event, const TraceFields& fields = TraceFields::object());

 private:
  const Time& time_;
  std::ostream* out_ = nullptr;
  std::vector<std::function<void(const nlohmann::ordered_json&)>> listeners_;
};

}  // namespace vornik
