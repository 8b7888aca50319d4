#include "level/voice_control.h"

#include <cmath>

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "engine/audio/loudness.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "level/level_manager.h"
#include "level/vornik.h"

namespace vornik {

VORNIK_COMPONENT(VoiceControl, VORNIK_FIELD(vornik), VORNIK_FIELD(aimThresholdDb), VORNIK_FIELD(fireLevelDb),
                 VORNIK_FIELD(onsetJumpDb), VORNIK_FIELD(rearmDropDb), VORNIK_FIELD(smoothingSeconds),
                 VORNIK_FIELD(recentSeconds), VORNIK_FIELD(sensitivityRangeDb), VORNIK_FIELD(traceInterval));

namespace {
double Round1(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }
}  // namespace

bool VoiceControl::Listening() const {
  if (Microphone::Of(engine()).forcesVoiceControl()) return true;
  GameManager* gm = GameManager::Instance();
  return gm && gm->GameDataManager && gm->GameDataManager->voiceControl != 0;
}

// Back to silence and armed, so that the next listening does not begin with old levels.
void VoiceControl::Idle() {
  Microphone::Of(engine()).Stop();
  level_ = recent_ = kSilenceDb;
  armed_ = true;
}

void VoiceControl::OnApplicationPause(bool paused) {
  backgrounded_ = paused;
  if (paused) Microphone::Of(engine()).Stop();
}

void VoiceControl::OnDisable() {
  Idle();
  if (vornik) vornik->voiceSteered = false;
}

void VoiceControl::Update() {
  Microphone& mic = Microphone::Of(engine());
  if (!Listening()) {
    if (mic.running()) Idle();
    if (vornik) vornik->voiceSteered = false;
    return;
  }
  const float dt = time().deltaTime();
  if (backgrounded_ || dt <= 0) {
    mic.Stop();  // paused: nothing is captured and the head holds
    return;
  }
  if (!mic.Start()) {
    vornik->voiceSteered = false;  // no device: touch play as usual
    return;
  }
  samples_.clear();
  mic.Read(dt, samples_);
  if (samples_.empty()) return;  // a live device with nothing new yet: keep the last level
  const GameDataManager* data = GameManager::Instance() ? GameManager::Instance()->GameDataManager : nullptr;
  const float sensitivity = data ? data->micSensPref : 50;
  // The slider's middle, 50, is neutral: 75 gives 25 / 50 * 20 = +10 dB with the default range.
  const float gain = (sensitivity - 50) / 50 * sensitivityRangeDb;
  Hear(RmsDecibels(samples_.data(), samples_.size()) + gain, dt);
}

bool VoiceControl::VoiceAims() const {
  const GameManager* gm = GameManager::Instance();
  return !(gm && gm->GameDataManager && gm->GameDataManager->autoAim != 0);
}

void VoiceControl::Hear(float frameDb, float dt) {
  level_ = SmoothTowards(level_, frameDb, dt, smoothingSeconds);
  vornik->voiceSteered = VoiceAims();
  vornik->voiceRaising = level_ >= aimThresholdDb;

  if (!armed_ && frameDb < fireLevelDb - rearmDropDb) armed_ = true;
  if (armed_ && frameDb >= fireLevelDb && frameDb - recent_ >= onsetJumpDb) {
    armed_ = false;  // one onset, one shot: the sound must die down before the next
    // An idea card waiting for its tap takes the sound instead, or a player who
    // plays by voice alone could never close it.
    if (vornik->levelManager->CloseIdeaCard()) engine().trace.Emit("voice", {{"action", "card"}});
    else if (vornik->VoiceFire()) engine().trace.Emit("voice", {{"action", "fire"}});
  }
  recent_ = SmoothTowards(recent_, frameDb, dt, recentSeconds);

  sinceTrace_ += dt;
  if (sinceTrace_ + 1e-6 >= traceInterval) {
    sinceTrace_ = 0;
    engine().trace.Emit("voice", {{"level_db", Round1(level_)}, {"angle", Round1(vornik->angle)}});
  }
}

}  // namespace vornik
