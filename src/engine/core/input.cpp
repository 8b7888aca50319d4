/*
 * Gathers raw pointer events per finger and turns them into one frame's touches. The event calls
 * inform the observer and then only alter fingers_; Poll reads that map, gives each finger its
 * phase, drops those whose end it has reported, and derives the primary pointer from the result.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace vornik {

bool Input::IsPointerOverWidget(int fingerId) const {
  if (!widgetHitTest_) return false;
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return widgetHitTest_(t.position);
  // With a primary finger down, an id of 0 or below also stands for it: asking for -1 while finger
  // 3 is primary tests finger 3's position.
  if (fingerId == primaryFinger_ || (fingerId <= 0 && primaryFinger_ >= 0))
    return widgetHitTest_(primaryPosition_);
  return false;
}

void Input::PointerDown(int fingerId, Vec2 position) {
  if (observer_) observer_({RawEvent::Kind::Down, fingerId, position});
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end() && !it->second.up) {  // already down: treat as a move
    it->second.position = position;
    return;
  }
  Finger f;
  f.position = f.previous = position;
  f.order = nextOrder_++;
  fingers_[fingerId] = f;
}

void Input::PointerMove(int fingerId, Vec2 position) {
  if (observer_) observer_({RawEvent::Kind::Move, fingerId, position});
  auto it = fingers_.find(fingerId);
  // Moves after the lift are ignored, so the final touch keeps the position of the release.
  if (it != fingers_.end() && !it->second.up) it->second.position = position;
}

void Input::PointerUp(int fingerId) {
  if (observer_) observer_({RawEvent::Kind::Up, fingerId, {}});
  auto it = fingers_.find(fingerId);
  // Only marked here; the entry must survive until Poll has reported the end.
  if (it != fingers_.end()) it->second.up = true;
}

void Input::PointerCancel(int fingerId) {
  if (observer_) observer_({RawEvent::Kind::Cancel, fingerId, {}});
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) it->second.up = it->second.canceled = true;
}

void Input::CancelAll() {
  if (observer_) observer_({RawEvent::Kind::CancelAll, 0, {}});
  for (auto& [id, f] : fingers_) f.up = f.canceled = true;
}

void Input::Poll() {
  touches_.clear();
  std::vector<std::pair<int, Finger*>> ordered;
  for (auto& [id, f] : fingers_) ordered.emplace_back(id, &f);
  std::sort(ordered.begin(), ordered.end(),
            [](auto& a, auto& b) { return a.second->order < b.second->order; });
  std::vector<int> gone;
  for (auto& [id, f] : ordered) {
    Touch t;
    t.fingerId = id;
    t.position = f->position;
    // Several moves between polls merge into one: x going 10, 12, 17 gives a delta of 7.
    t.deltaPosition = f->position - f->previous;
    if (!f->reported) {
      // A finger always shows Began in a frame of its own, even when it was lifted
      // before the frame came (a tap): its Ended follows in the next frame.
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      f->reported = true;
    } else if (f->up) {
      t.phase = f->canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      gone.push_back(id);
    } else {
      t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    f->previous = f->position;
    touches_.push_back(t);
  }
  for (int id : gone) fingers_.erase(id);

  // The primary pointer follows the oldest finger on screen.
  primaryDown_ = primaryUp_ = false;
  const Touch* primary = nullptr;
  for (const Touch& t : touches_)
    if (t.fingerId == primaryFinger_) primary = &t;
  // Only a finger that has just begun, with no older one still down, can become primary. If
  // fingers 1 and 2 are down and 1 lifts, 2 is not promoted, and a new finger 3 is not either
  // while 2 stays down.
  if (!primary && !touches_.empty() && touches_.front().phase == TouchPhase::Began) {
    primary = &touches_.front();
    primaryFinger_ = primary->fingerId;
  }
  if (primary) {
    primaryPosition_ = primary->position;
    primaryDown_ = primary->phase == TouchPhase::Began;
    primaryUp_ = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled;
    // Held is already true in the frame of the press and false in that of the release.
    primaryHeld_ = !primaryUp_;
    if (primaryUp_) primaryFinger_ = -1;
  } else {
    primaryHeld_ = false;
    primaryFinger_ = -1;
  }
}

}  // namespace vornik
