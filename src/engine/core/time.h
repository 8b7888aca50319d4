#pragma once
// The engine's clocks. Game time follows the time scale; real time does not. Inside a
// physics step, time() and deltaTime() report the fixed-step clock, as game code
// running in FixedUpdate or a contact callback expects.

namespace vornik {

class Time {
 public:
  /// Game time in seconds since launch (scaled).
  double time() const { return inFixedStep_ ? fixedTime_ : frameTime_; }
  /// Scaled length of the current frame (the step length inside a physics step).
  float deltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Real time in seconds since launch, ignoring the time scale.
  double realtimeSinceStartup() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Length of one physics step in game time (0.02 s by default).
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  /// Kept in double precision: a step of 1/60 then matches frames of 1/60 exactly.
  void SetFixedDeltaTime(double step) { if (step > 0) fixedDeltaTime_ = step; }
  double fixedTime() const { return fixedTime_; }
  long long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Driven by the engine's frame loop.
  void BeginFrame(double realDelta);
  /// True while another physics step fits into the game time of this frame.
  bool FixedStepDue() const;
  void BeginFixedStep();
  void EndFixedStep();

 private:
  double frameTime_ = 0;
  double fixedTime_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double fixedDeltaTime_ = 0.02;
  long long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace vornik
