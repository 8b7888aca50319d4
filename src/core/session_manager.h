#pragma once
// Counters of this run of the game (never stored) and the rule that offers the
// rating prompt.
#include "engine/core/component.h"

namespace vornik {

class SessionManager : public Component {
 public:
  int sessionRetries = 0;
  int sessionLevelsCompleted = 0;

  /// False once the player has followed the rating link; otherwise true at 10 or more
  /// wins in this run when the count is a multiple of 10 or of 18.
  bool ShouldPopupRateQ() const;
};

}  // namespace vornik
