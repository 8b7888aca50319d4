/*
 * Sets up the one game object that survives scene changes and keeps the selected season and level
 * in step with the scene being played. Awake finds the sibling services before it loads anything
 * through them. SelectLevelPlayedIn searches the catalogue in liveData, so it needs Awake to have
 * run.
 */
#include "core/game_manager.h"

#include "core/build_layout.h"
#include "core/game_data_manager.h"
#include "core/locale/locale_manager.h"
#include "core/session_manager.h"
#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "engine/scene/component_registry.h"
#include "services/ads/ad_manager.h"

namespace vornik {

VORNIK_COMPONENT(GameManager, VORNIK_FIELD(AdManager), VORNIK_FIELD(selectedSeason), VORNIK_FIELD(selectedLevel),
                 VORNIK_NEEDS_SIBLING(GameDataManager), VORNIK_NEEDS_SIBLING(SessionManager), VORNIK_NEEDS_SIBLING(LocaleManager));

Ref<GameManager> GameManager::instance_;

void GameManager::Awake() {
  Application& app = engine().application;
  app.targetFrameRate = 60;
  app.sleepTimeout = kSleepTimeoutNeverSleep;
  if (GameManager* existing = instance_.Get(); existing && existing != this) {
    Destroy(&gameObject());
    // Without this return the copy would take over instance_ and load the save file a second time.
    return;
  }
  instance_ = this;
  DontDestroyOnLoad(&gameObject());
  // The member has the same name as its type and hides it here, so `class` is needed to name the
  // type.
  GameDataManager = gameObject().GetComponent<class GameDataManager>();
  SessionManager = gameObject().GetComponent<class SessionManager>();
  LocaleManager = gameObject().GetComponent<class LocaleManager>();
  // "No effects" stops every particle effect from emitting (score pop-ups stay) the
  // moment it is chosen.
  RenderRegistry::Of(engine()).SetParticleGate(*GameDataManager,
                                               [data = GameDataManager] { return data->EffectsOn(); });
  GameDataManager->LoadPrefs();
  GameDataManager->LoadFile();
  LocaleManager->Init();
}

void GameManager::SelectLevelPlayedIn(int buildIndex) {
  const auto& seasons = GameDataManager->liveData.seasons;
  auto entry = [&](size_t s, size_t l) { return seasons[s].levels[l].buildIndex; };
  const auto s0 = static_cast<size_t>(selectedSeason), l0 = static_cast<size_t>(selectedLevel);
  // The ranges are tested before entry(), which indexes the vectors unchecked.
  if (selectedSeason >= 0 && selectedLevel >= 0 && s0 < seasons.size() && l0 < seasons[s0].levels.size() &&
      LevelPlaysIn(entry(s0, l0), buildIndex))
    return;
  // For buildIndex 2 the first pass looks for an entry listed as 2; only if there is none does the
  // second pass accept one listed as 1, the intro.
  for (bool throughIntro : {false, true})
    for (size_t s = 0; s < seasons.size(); ++s)
      for (size_t l = 0; l < seasons[s].levels.size(); ++l)
        if (throughIntro ? LevelPlaysIn(entry(s, l), buildIndex) : entry(s, l) == buildIndex) {
          selectedSeason = static_cast<int>(s);
          selectedLevel = static_cast<int>(l);
          return;
        }
}

}  // namespace vornik
