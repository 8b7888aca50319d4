/*
 * Registers one click listener with the UI system and plays the clip on a reported press, provided
 * that clip, source and sound setting allow it.
 */
#include "ui/button_sounds.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_system.h"

namespace vornik {

VORNIK_COMPONENT(ButtonSounds, VORNIK_FIELD(click), VORNIK_FIELD(source));

void ButtonSounds::Awake() {
  if (!source) source = gameObject().GetComponent<AudioSource>();
  UiSystem::Of(engine()).AddClickListener(*this, [this](Selectable&) { Click(); });
}

void ButtonSounds::Click() {
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the click stays silent, as the sound setting cannot be read.
  if (!click || !source || !gm || !gm->GameDataManager->SoundsOn()) return;
  if (engine().trace.enabled()) engine().trace.Emit("sound", {{"clip", click.name()}});
  source->PlayOneShot(click);
}

}  // namespace vornik
