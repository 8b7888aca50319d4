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

  /// The start-up: frame rate and screen sleep, the single instance (a later copy
  /// destroys itself), survival across scene loads, then preferences, save file and
  /// language, in that order.
  void Awake() override;

 private:
  static Ref<GameManager> instance_;
};

}  // namespace vornik
