#include "core/game_manager.h"

#include "core/game_data_manager.h"
#include "core/locale/locale_manager.h"
#include "core/session_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "services/ads/ad_manager.h"

namespace vornik {

VORNIK_COMPONENT(GameManager, VORNIK_FIELD(AdManager), VORNIK_FIELD(selectedSeason), VORNIK_FIELD(selectedLevel));

Ref<GameManager> GameManager::instance_;

void GameManager::Awake() {
  Application& app = engine().application;
  app.targetFrameRate = 60;
  app.sleepTimeout = kSleepTimeoutNeverSleep;
  if (GameManager* existing = instance_.Get(); existing && existing != this) {
    Destroy(&gameObject());
    return;
  }
  instance_ = this;
  DontDestroyOnLoad(&gameObject());
  GameDataManager = gameObject().GetComponent<class GameDataManager>();
  SessionManager = gameObject().GetComponent<class SessionManager>();
  LocaleManager = gameObject().GetComponent<class LocaleManager>();
  GameDataManager->LoadPrefs();
  GameDataManager->LoadFile();
  LocaleManager->Init();
}

}  // namespace vornik
