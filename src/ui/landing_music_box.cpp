/*
 * Keeps the muteMusic preference, the mute state of the audio source on this object and the
 * optional toggle in step. Start copies the preference to the other two; MuteMusic copies the
 * toggle to the other two.
 */
#include "ui/landing_music_box.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/toggle.h"

namespace vornik {

VORNIK_COMPONENT(LandingMusicBox, VORNIK_FIELD(muteMusictg),
                 VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(LandingMusicBox, VORNIK_HANDLER_ARG(MuteMusic, Toggle));

// The source may be missing: the choice is then still shown and stored.
void LandingMusicBox::Awake() { player_ = gameObject().GetComponent<AudioSource>(); }

void LandingMusicBox::Start() {
  const bool muted = GameManager::Instance()->GameDataManager->muteMusic == 1;
  if (player_) player_->SetMute(muted);
  // Showing the stored choice is no new choice: nothing is written.
  if (muteMusictg) muteMusictg->SetIsOnWithoutNotify(muted);
}

void LandingMusicBox::MuteMusic(Toggle& tg) {
  GameDataManager& data = *GameManager::Instance()->GameDataManager;
  const bool muted = tg.isOn;
  data.muteMusic = muted ? 1 : 0;
  if (player_) player_->SetMute(muted);
  data.SavePrefs();
}

}  // namespace vornik
