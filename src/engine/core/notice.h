#pragma once
// A one-line notice to the player that belongs to no scene (a save that could not be
// written): the desktop front-end shows the latest one over the game for a few seconds
// of real time; every run also sees it in the trace as {"event":"notice","text":…}.
#include <string>

#include "engine/core/subsystem.h"

namespace vornik {

class Notice : public Subsystem {
 public:
  /// Seconds of real time a notice stays up.
  static constexpr double kShownSeconds = 5;

  explicit Notice(Engine& engine) : engine_(engine) {}
  static Notice& Of(Engine& engine);

  /// Shows text from now on, in place of any notice still up.
  void Show(std::string text);
  /// The notice up now; empty when there is none.
  const std::string& Current() const;

 private:
  Engine& engine_;
  std::string text_;
  double until_ = 0;
};

}  // namespace vornik
