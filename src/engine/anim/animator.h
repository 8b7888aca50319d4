#pragma once
// Runs an animation state machine on its object. Named triggers move it between states
// ("charge2", "fadeout", "pop1", …): a trigger stays set until a transition of the
// current state (or from any state) uses it, or until ResetTrigger. The animator
// advances after the frame's updates and sequences, in game time (or real time with
// unscaledTime, for menus shown while the game is paused). A trigger (or Play) that
// cuts a clip short first settles what that clip animates and the next state does not
// at the clip's last keys, so no property is ever left half-way (a panel half faded
// in because its first star popped early). Disabling it freezes
// everything where it is, pose included; enabling it carries on. An object shown again
// after being hidden starts over from the entry state (a dialog pops in every time).
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/core/component.h"

namespace vornik {

class Graphic;
class RectTransform;
class SpriteRenderer;

class Animator : public Component {
 public:
  AnimControllerRef controller;
  bool unscaledTime = false;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  /// Jumps to a state now (restarting it if it is the current one), settling the cut
  /// clip as a trigger does. False for an unknown state.
  bool Play(const std::string& state);

  const std::string& currentStateName() const;
  /// Seconds into the current state's clip.
  float stateTime() const { return time_; }
  /// Every trigger sent, oldest first (the last 64), for tests and tools.
  const std::vector<std::string>& sentTriggers() const { return sent_; }

  /// Advances by `dt` seconds: transitions, clip time, events, and the pose. Called
  /// from LateUpdate; public so tests and tools can step an animator directly.
  void Advance(float dt);

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(int state);
  /// Enters `state` from a clip cut short, settling that clip first.
  void CutTo(int state);
  /// What a track of the current state animates, found at its first use in the state:
  /// a path lookup per track per frame was most of a looping animator's cost. An
  /// object destroyed since is looked up again.
  struct TrackTarget {
    Ref<GameObject> object;
    Ref<RectTransform> rect;  // a UI widget's, for Position tracks
    // What Alpha and Color tracks tint: the object's sprite renderers and UI graphics.
    std::vector<Ref<SpriteRenderer>> sprites;
    std::vector<Ref<Graphic>> graphics;
  };
  void ApplyPose();
  void ApplyTrack(const AnimTrack& track, float at, TrackTarget* cached = nullptr);
  void FireEvents(float from, float to);
  bool TakeTransition(bool clipEnded);
  GameObject* Target(const std::string& path) const;

  int state_ = -1;
  float time_ = 0;
  bool poseDone_ = false;
  bool restartOnEnable_ = false;
  // The controller whose current state has finished its clip with no onEnd transition
  // to take (nothing to advance until a trigger or Play); none while the clip runs.
  const AnimController* settled_ = nullptr;
  const AnimState* targetsOf_ = nullptr;  // the state targets_ belong to
  std::vector<TrackTarget> targets_;
  std::set<std::string> triggers_;
  std::vector<std::string> sent_;
};

}  // namespace vornik
