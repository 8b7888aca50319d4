#pragma once
// The pause menu's lines: which episode and which level of how many is paused, and the
// level's name. Refilled every time the menu opens, from the selected season and level
// and the live progress, so they always name the level being played. The practice
// (season 0) is no episode: there the menu names the level alone ("Practice Yard").
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class PausePanel : public Component {
 public:
  Ref<Text> episodeText;
  Ref<Text> levelText;
  /// Optional: the level's name (the level controller's, in the loaded language).
  Ref<Text> levelNameText;

  void OnEnable() override { FillLabels(); }
  /// "EPISODE 1" (the season index as stored) and "LEVEL  3/15" (two spaces, the
  /// level's number from 1, the season's level count), their words in the loaded
  /// language; then the level's name.
  void FillLabels();
};

}  // namespace vornik
