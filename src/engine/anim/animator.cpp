/*
 * Steps an object through the states of an AnimController and writes the pose of the current clip.
 * LateUpdate hands the frame's time to Advance, which takes waiting triggers, moves the clip time,
 * fires the events passed and applies the pose. Each change of state ends in Enter, the one place
 * that sets state_, either directly or through CutTo, which first settles the clip being left.
 * Event handlers can change the state in the middle of this, so FireEvents and the end of Advance
 * compare the state before going on.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/alpha_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace vornik {

VORNIK_COMPONENT(Animator, VORNIK_FIELD(controller), VORNIK_FIELD(unscaledTime), VORNIK_FIELD(speed));

namespace {

constexpr size_t kTriggerHistory = 64;

float Ease(AnimEase e, float u) {
  switch (e) {
    case AnimEase::Linear: return u;
    // Weight 0 makes Value return the earlier key unchanged.
    case AnimEase::Step: return 0;
    case AnimEase::EaseIn: return u * u;
    case AnimEase::EaseOut: return 1 - (1 - u) * (1 - u);
    case AnimEase::EaseInOut: return u * u * (3 - 2 * u);
    case AnimEase::Back: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float v = u - 1;
      // Starts at 0 and ends at 1 but passes 1 on the way: at u = 0.5, v is -0.5 and the result is
      // 1 - 0.338 + 0.425, about 1.088.
      return 1 + c3 * v * v * v + c1 * v * v;
    }
  }
  return u;
}

/// The key pair around `t` and the eased weight between them.
struct Sample {
  const AnimKey* a;
  const AnimKey* b;
  float w;
};
// The track must have at least one key. Times outside the keys are clamped to the first or last
// one, so a track that starts late or ends early holds its value.
Sample At(const AnimTrack& tr, float t) {
  const auto& k = tr.keys;
  if (t <= k.front().time) return {&k.front(), &k.front(), 0};
  if (t >= k.back().time) return {&k.back(), &k.back(), 0};
  size_t i = 1;
  while (i < k.size() && k[i].time < t) ++i;
  const AnimKey& a = k[i - 1];
  const AnimKey& b = k[i];
  float span = b.time - a.time;
  // With keys at 0.2 and 0.6 and t = 0.3, u is 0.25, which EaseIn turns into a weight of 0.0625.
  float u = span > 0 ? (t - a.time) / span : 1;
  return {&a, &b, Ease(tr.ease, u)};
}
float Value(const Sample& s, int i) { return s.a->value[i] + (s.b->value[i] - s.a->value[i]) * s.w; }

// Poses are written every frame while a clip runs: the components are visited in
// place rather than listed.
void SetAlpha(GameObject& o, float a) {
  o.ForEachComponent<SpriteRenderer>([a](SpriteRenderer& sr) { sr.color.a = a; });
  o.ForEachComponent<Graphic>([a](Graphic& g) { g.color.a = a; });
}
void SetColor(GameObject& o, Color c) {
  o.ForEachComponent<SpriteRenderer>([c](SpriteRenderer& sr) { sr.color = c; });
  o.ForEachComponent<Graphic>([c](Graphic& g) { g.color = c; });
}

}  // namespace

void Animator::SetTrigger(const std::string& name) {
  // A set, so a trigger sent twice before it is used causes one transition; the history below
  // records both.
  triggers_.insert(name);
  sent_.push_back(name);
  if (sent_.size() > kTriggerHistory) sent_.erase(sent_.begin());
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::Play(const std::string& state) {
  if (!controller) return false;
  int i = controller.controller->FindState(state);
  if (i < 0) return false;
  // Triggers already waiting are not cleared and can still move the animator out of this state at
  // the next Advance.
  CutTo(i);
  return true;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!controller || state_ < 0) return none;
  return controller.controller->states[static_cast<size_t>(state_)].name;
}

void Animator::Start() {
  // Play or OnEnable may have entered a state already; entering again would restart it and repeat
  // its events at 0.
  if (controller && state_ < 0) Enter(controller.controller->entry);
}

void Animator::OnDisable() {
  // Only a hidden object asks for a restart. If the component alone was disabled, the object is
  // still active and the clip later resumes where it stopped.
  if (!gameObject().activeInHierarchy()) restartOnEnable_ = true;
}

void Animator::OnEnable() {
  if (!restartOnEnable_) return;
  restartOnEnable_ = false;
  // Triggers left from before or sent while hidden would otherwise cut the entry state short.
  triggers_.clear();
  if (controller) Enter(controller.controller->entry);
}

void Animator::LateUpdate() { Advance(unscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  poseDone_ = false;
  settled_ = nullptr;
  // The range excludes its start, so -1 is needed to include events at 0. A handler may enter
  // another state here; ApplyPose then reads state_ afresh and poses that one.
  FireEvents(-1, 0);
  ApplyPose();
}

// Takes at most one transition, the first that fits in file order. Advance repeats the call up to
// 8 times, which bounds a cycle of states whose events keep setting triggers; what is left waits
// for the next Advance.
bool Animator::TakeTransition(bool clipEnded) {
  // Without a trigger only an onEnd transition can apply.
  if (!clipEnded && triggers_.empty()) return false;
  const AnimController& a = *controller.controller;
  for (const AnimTransition& t : a.transitions) {
    if (t.from != -1 && t.from != state_) continue;
    if (t.onEnd) {
      if (!clipEnded) continue;
    } else {
      if (triggers_.empty()) continue;
      auto it = triggers_.find(t.trigger);
      if (it == triggers_.end()) continue;
      // Removed before the move, because entering a state can fire a handler that sets the same
      // trigger again, and that new one must survive.
      triggers_.erase(it);
    }
    // An ended clip has just written its final pose, so there is nothing to settle.
    if (t.onEnd) Enter(t.to);
    else CutTo(t.to);
    return true;
  }
  return false;
}

void Animator::CutTo(int state) {
  // A clip still running (or a loop mid-round) would leave what it animates half-way:
  // everything the next state does not animate itself goes to the clip's last keys.
  const AnimController& a = *controller.controller;
  // A finished clip that does not loop is left alone, since settling it again would overwrite what
  // other code has set since.
  if (state_ >= 0 && (!poseDone_ || a.states[static_cast<size_t>(state_)].loop)) {
    const AnimState& from = a.states[static_cast<size_t>(state_)];
    const AnimState& to = a.states[static_cast<size_t>(state)];
    for (const AnimTrack& tr : from.tracks) {
      bool taken = false;
      // If the old clip fades a panel and scales a star and the new one only scales the star, only
      // the panel's fade jumps to its last key.
      for (const AnimTrack& other : to.tracks) taken = taken || (other.path == tr.path && other.property == tr.property);
      if (!taken && !tr.keys.empty()) ApplyTrack(tr, tr.keys.back().time);
    }
  }
  Enter(state);
}

void Animator::Advance(float dt) {
  if (!controller) return;
  // Most animators rest most frames: a finished clip and no trigger waiting.
  if (settled_ == controller.controller && triggers_.empty()) return;
  if (state_ < 0) Enter(controller.controller->entry);
  // Several triggers sent in one frame each get their transition, in file order.
  for (int guard = 0; guard < 8 && TakeTransition(false); ++guard) {}
  const AnimState& s = controller.controller->states[static_cast<size_t>(state_)];
  float step = dt * s.speed * speed;
  // Transitions come before this test, so triggers still work while time stands still, for example
  // with a dt of 0. Clips do not run backwards.
  if (step <= 0) return;
  // A finished clip with no onEnd way out stays as it is until a trigger or Play moves
  // it on: its last pose is written, its events have fired.
  if (settled_ == controller.controller) return;
  float before = time_;
  time_ += step;
  if (s.loop && s.length > 0) {
    // One long step can span several rounds. With length 1, time 0.9 and step 1.3, events fire for
    // 0.9 to 1, then for a full round, then up to 0.2. This branch returns before the end test, so
    // onEnd transitions do not apply to it.
    while (time_ > s.length) {
      FireEvents(before, s.length);
      time_ -= s.length;
      before = -1;  // events at 0 belong to the next round
    }
    FireEvents(before, time_);
    poseDone_ = false;
    ApplyPose();
    return;
  }
  bool ended = time_ >= s.length;
  // Clamping makes the final pose the one at exactly the clip's length, however large the step.
  if (ended) time_ = s.length;
  FireEvents(before, time_);
  if (!poseDone_) ApplyPose();
  // A finished clip's last pose was written once; from then on code may move things.
  if (ended) poseDone_ = true;
  // If a handler changed the state, the end reached belongs to the old clip. Comparing addresses
  // keeps the new state from taking its onEnd transition at once.
  if (ended && state_ >= 0 && &controller.controller->states[static_cast<size_t>(state_)] == &s &&
      !TakeTransition(true))
    settled_ = controller.controller;
}

void Animator::FireEvents(float from, float to) {
  const AnimState& s = controller.controller->states[static_cast<size_t>(state_)];
  const int state = state_;
  for (const AnimEvent& e : s.events) {
    // Leaving out the start keeps adjoining steps from firing an event twice: one at 0.2 fires in
    // the step from 0 to 0.2 and not in the next.
    if (!(e.time > from && e.time <= to)) continue;
    for (auto& c : gameObject().components())
      if (c->typeName() == e.component && c->isActiveAndEnabled()) {
        // Only the first enabled component of that type is called. Stopping here also avoids
        // walking the component list after a handler that may have changed it.
        e.handler->invoke(*c, {});
        break;
      }
    if (state_ != state) return;  // the handler moved the animator on
  }
}

GameObject* Animator::Target(const std::string& path) const {
  if (path.empty()) return &gameObject();
  Transform* t = transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void Animator::ApplyPose() {
  const AnimState& s = controller.controller->states[static_cast<size_t>(state_)];
  // targets_ runs parallel to the state's tracks, so it is rebuilt when the state differs;
  // restarting the same state keeps the lookups.
  if (targetsOf_ != &s) {
    targets_.assign(s.tracks.size(), {});
    targetsOf_ = &s;
  }
  for (size_t i = 0; i < s.tracks.size(); ++i) ApplyTrack(s.tracks[i], time_, &targets_[i]);
}

// ApplyPose passes a cache entry, while CutTo passes none and has the target looked up by path. A
// path that finds nothing skips the track without an error.
void Animator::ApplyTrack(const AnimTrack& tr, float at, TrackTarget* cached) {
  if (tr.keys.empty()) return;
  GameObject* o = cached ? cached->object.Get() : nullptr;
  RectTransform* rect = nullptr;
  if (o) {
    rect = cached->rect.Get();
  } else {
    o = Target(tr.path);
    if (!o) return;
    rect = tr.property == AnimProperty::Position ? o->GetComponent<RectTransform>() : nullptr;
    if (cached) {
      *cached = {o, rect, {}, {}};
      if (tr.property == AnimProperty::Alpha || tr.property == AnimProperty::Color) {
        o->ForEachComponent<SpriteRenderer>([cached](SpriteRenderer& sr) { cached->sprites.emplace_back(&sr); });
        o->ForEachComponent<Graphic>([cached](Graphic& g) { cached->graphics.emplace_back(&g); });
      }
    }
  }
  // A tint of the components found at the state's first pose (none of them gone since).
  auto tint = [cached](auto paint) {
    for (const Ref<SpriteRenderer>& sr : cached->sprites)
      if (SpriteRenderer* p = sr.Get()) paint(p->color);
    for (const Ref<Graphic>& g : cached->graphics)
      if (Graphic* p = g.Get()) paint(p->color);
  };
  Sample k = At(tr, at);
  Transform& t = o->transform();
  switch (tr.property) {
    case AnimProperty::Position: {
      if (auto* rt = rect) {
        // A widget takes x and y only, even from keys with three values.
        rt->anchoredPosition = {Value(k, 0), Value(k, 1)};
      } else {
        Vec3 p = t.localPosition();
        t.SetLocalPosition({Value(k, 0), Value(k, 1), tr.components > 2 ? Value(k, 2) : p.z});
      }
      break;
    }
    case AnimProperty::Scale: {
      Vec3 sc = t.localScale();
      t.SetLocalScale({Value(k, 0), Value(k, 1), tr.components > 2 ? Value(k, 2) : sc.z});
      break;
    }
    case AnimProperty::Rotation: t.SetLocalRotation(Value(k, 0)); break;
    case AnimProperty::Alpha:
      if (cached) tint([a = Value(k, 0)](Color& c) { c.a = a; });
      else SetAlpha(*o, Value(k, 0));
      break;
    case AnimProperty::GroupAlpha: {
      auto* g = o->GetComponent<AlphaGroup>();
      // The group is added on first use, so content need not place one on each object that fades.
      if (!g) g = o->AddComponent<AlphaGroup>();
      g->alpha = Value(k, 0);
      break;
    }
    case AnimProperty::Color:
      if (cached) tint([v = Color{Value(k, 0), Value(k, 1), Value(k, 2), Value(k, 3)}](Color& c) { c = v; });
      else SetColor(*o, {Value(k, 0), Value(k, 1), Value(k, 2), Value(k, 3)});
      break;
    case AnimProperty::Sprite:
      o->ForEachComponent<SpriteRenderer>([&k](SpriteRenderer& sr) { sr.sprite = k.a->sprite; });
      o->ForEachComponent<Image>([&k](Image& im) { im.sprite = k.a->sprite; });
      break;
    case AnimProperty::Active:
      // Poses are written repeatedly, so SetActive is called only when the flag differs.
      if (o->activeSelf() != k.a->flag) o->SetActive(k.a->flag);
      break;
  }
}

}  // namespace vornik
