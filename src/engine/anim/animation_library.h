#pragma once
// Animation state machines as the content describes them, one per file in
// content/animations/ (the file stem is the controller's name):
//
//   {"entry": "Idle",
//    "states": {
//      "Idle": {},
//      "Pop1": {"length": 0.4, "loop": false, "speed": 1,
//               "tracks": [{"path": "Star1", "property": "Scale", "ease": "Back",
//                           "keys": [[0, [0, 0]], [0.4, [1, 1]]]}],
//               "events": [{"time": 0.4, "component": "CutseceneEntry1", "handler": "frzbyFinish"}]}},
//    "transitions": [{"from": "Any", "trigger": "pop1", "to": "Pop1"},
//                    {"from": "Pop1", "onEnd": true, "to": "Idle"}]}
//
// A state plays one clip: tracks that animate a property of the animator's object or
// of a descendant named by path, from keyframes [time, value]. Values by property:
//   Position [x, y(, z)] (local; a UI widget's anchored position), Scale [x, y],
//   Rotation degrees, Alpha 0..1 (the object's sprite, image or text), GroupAlpha 0..1
//   (the object and everything under it), Color "#rrggbb(aa)", Sprite "name" (swapped
//   at the key), Active true/false (at the key).
// A property keeps the last value written to it when its state ends: a new state moves
// only what its own tracks animate. A state cut short by a trigger is first settled at
// its tracks' last keys (those the new state does not animate), so a cut never leaves
// a property half-way. Events call a handler without argument on a
// component of the animator's object when the clip passes their time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/field_codec.h"

namespace vornik {

struct HandlerInfo;

VORNIK_ENUM(AnimProperty, Position, Scale, Rotation, Alpha, GroupAlpha, Color, Sprite, Active)
/// Linear; Step holds each key until the next; EaseIn/EaseOut/EaseInOut are smooth;
/// Back overshoots a little before settling (pops).
VORNIK_ENUM(AnimEase, Linear, Step, EaseIn, EaseOut, EaseInOut, Back)

struct AnimKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};  // numbers, vectors and colours
  SpriteRef sprite;               // Sprite keys
  bool flag = false;              // Active keys
};

struct AnimTrack {
  std::string path;  // "" for the animator's own object
  AnimProperty property = AnimProperty::Position;
  AnimEase ease = AnimEase::Linear;
  std::vector<AnimKey> keys;  // by time
  int components = 1;         // how many values Position/Scale keys carry (2 or 3)
};

struct AnimEvent {
  float time = 0;
  std::string component;
  const HandlerInfo* handler = nullptr;
};

struct AnimState {
  std::string name;
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::string trigger;  // empty for an onEnd transition
  bool onEnd = false;
};

struct AnimController {
  std::string name;
  std::string file;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int entry = 0;

  int FindState(const std::string& name) const;
};

class AnimationLibrary {
 public:
  /// The controllers of content/animations/*.json below `contentRoot`, read once.
  /// Throws ContentError listing every problem.
  static const AnimationLibrary& For(const std::string& contentRoot);
  static std::unique_ptr<AnimationLibrary> Load(const std::string& contentRoot);

  const AnimController* Find(const std::string& name) const;
  const std::map<std::string, AnimController>& all() const { return controllers_; }

 private:
  std::map<std::string, AnimController> controllers_;
};

/// A controller by name, as the Animator's field holds it.
struct AnimControllerRef {
  const AnimController* controller = nullptr;
  explicit operator bool() const { return controller != nullptr; }
};

template <>
struct FieldCodec<AnimControllerRef> {
  static void Read(const Json& j, AnimControllerRef& out, LoadContext& c, const std::string& p);
};

}  // namespace vornik
