#pragma once
// The one object that lives for the whole run: it carries the game-wide services
// (progress and preferences, session counters, language, advertising) and the
// player's choice of season and level from the menus into the level.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vornik {

class GameDataManager;
class SessionManager;
class LocaleManager;
class AdManager;

class GameManager : public Component {
 public:
  /// The live instance; every other component reaches the services through it.
  static GameManager* Instance() { return instance_.Get(); }

  class GameDataManager* GameDataManager = nullptr;
  class SessionManager* SessionManager = nullptr;
  class LocaleManager* LocaleManager = nullptr;
  /// Set in the first scene to an advertising component that survives with this object.
  Ref<class AdManager> AdManager;
  int selectedSeason = 0;
  int selectedLevel = 0;

  /// Makes the selection name the level that the scene `buildIndex` plays, so that a
  /// level's result lands in its own record however its scene was reached (the level
  /// select, the intro, the next-level button, or a start at that scene). A selection
  /// that already plays there is kept; otherwise the first level of the catalogue that
  /// is listed under this very index, then the first one that plays here through the
  /// intro. A scene that plays no level of the catalogue changes nothing.
  void SelectLevelPlayedIn(int buildIndex);

  /// The start-up: frame rate and screen sleep, the single instance (a later copy
  /// destroys itself), survival across scene loads, then preferences, save file and
  /// language, in that order.
  void Awake() override;

 private:
  static Ref<GameManager> instance_;
};

}  // namespace vornik
