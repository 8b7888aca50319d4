/*
 * Decides from this run's win count and rateCompleted whether a prompt is due.
 */
#include "core/session_manager.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(SessionManager, VORNIK_FIELD(sessionRetries), VORNIK_FIELD(sessionLevelsCompleted));

bool SessionManager::ShouldPopupRateQ() const {
  if (GameManager::Instance()->GameDataManager->rateCompleted != 0) return false;
  const int n = sessionLevelsCompleted;
  // True at 10, 18, 20, 30, 36; the minimum excludes 0.
  return n >= 10 && (n % 10 == 0 || n % 18 == 0);
}

}  // namespace vornik
