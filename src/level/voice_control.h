#pragma once
// Playing by voice: while voice control is on (the player's setting, or a sound file
// given for the run) the microphone's loudness steers the creature. A sustained voice
// above `aimThresholdDb` lifts the head at the sweep speed, silence lets it sink back
// toward minZ, and a sharp onset (a clap, a "pah": the frame's loudness at least
// `fireLevelDb` and `onsetJumpDb` above the recent level) fires as a released touch
// would. With the auto-aim switch on, the head keeps its automatic sweep and the voice
// only fires. Touches keep working beside the voice. With voice control off the component
// does nothing at all. Capture runs only while it listens: never while the game is
// paused (time scale 0) or the application is in the background.
#include <vector>

#include "engine/core/component.h"

namespace vornik {

class Vornik;

class VoiceControl : public Component {
 public:
  Ref<Vornik> vornik;
  /// Smoothed loudness (after sensitivity) at or above which the head rises.
  float aimThresholdDb = -42;
  /// Loudness of one frame needed for an onset to fire.
  float fireLevelDb = -16;
  /// How far above the recent level that frame must be.
  float onsetJumpDb = 14;
  /// An onset fires again only after the loudness fell this far below fireLevelDb.
  float rearmDropDb = 6;
  /// Time constants of the aim level and of the recent level, seconds.
  float smoothingSeconds = 0.06f;
  float recentSeconds = 0.6f;
  /// Decibels the sensitivity slider adds at 100 (and takes away at 0); 50 adds none.
  float sensitivityRangeDb = 20;
  /// Seconds of game time between two trace lines of the level and the angle.
  float traceInterval = 0.25f;

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

  /// Whether the run plays by voice now.
  bool Listening() const;
  /// Whether the voice lifts the head (auto aim off) rather than only firing.
  bool VoiceAims() const;
  /// The loudness after sensitivity, smoothed (what steers the aim).
  float levelDb() const { return level_; }

 private:
  void Idle();
  void Hear(float frameDb, float dt);

  std::vector<float> samples_;
  float level_ = -100;
  float recent_ = -100;
  bool armed_ = true;
  bool backgrounded_ = false;
  double sinceTrace_ = 0;
};

}  // namespace vornik
