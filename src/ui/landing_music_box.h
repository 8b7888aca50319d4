#pragma once
// A music player: the title music's, and every level's loop. When it starts it takes
// the muteMusic preference (muted exactly when it is 1) and shows it on the music
// toggle, if it has one, without calling the toggle's handlers; MuteMusic, the
// toggle's handler, changes and stores the choice.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class AudioSource;
class Toggle;

class LandingMusicBox : public Component {
 public:
  /// The title screen's music toggle: on while the music is muted.
  Ref<Toggle> muteMusictg;

  void Awake() override;
  void Start() override;
  /// Mutes the music while `tg` is on, unmutes it otherwise, and stores the choice.
  void MuteMusic(Toggle& tg);

 private:
  AudioSource* player_ = nullptr;  // on this object
};

}  // namespace vornik
