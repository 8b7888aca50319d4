#pragma once
// Per-frame input snapshot: touches with phases and movement, and the primary pointer.
// Front-ends (the window, the headless script) feed raw pointer events at any time;
// the engine turns them into the snapshot once at the start of each frame, so every
// component of a frame sees the same input.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/vector.h"

namespace vornik {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  /// Screen pixels, origin at the bottom left.
  Vec2 position;
  /// Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
};

class Input {
 public:
  // Snapshot queries.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  /// The primary pointer (the mouse, or the first finger): went down this frame.
  bool GetPointerDown() const { return primaryDown_; }
  /// Held this frame.
  bool GetPointer() const { return primaryHeld_; }
  /// Released this frame.
  bool GetPointerUp() const { return primaryUp_; }
  Vec2 pointerPosition() const { return primaryPosition_; }
  /// Whether the pointer of finger `fingerId` is over a UI widget (answered by the UI
  /// layer; false while no UI layer is installed).
  bool IsPointerOverWidget(int fingerId) const;
  void SetWidgetHitTest(std::function<bool(Vec2 screenPosition)> test) { widgetHitTest_ = std::move(test); }

  // Raw events from the front-end, in pixels.
  void PointerDown(int fingerId, Vec2 position);
  void PointerMove(int fingerId, Vec2 position);
  void PointerUp(int fingerId);
  void PointerCancel(int fingerId);
  /// Lifts every finger (the window lost focus).
  void CancelAll();

  /// Builds this frame's snapshot from the events since the previous one.
  void Poll();

  /// A raw event as a front-end fed it (CancelAll has no finger and no position).
  struct RawEvent {
    enum class Kind { Down, Move, Up, Cancel, CancelAll } kind;
    int fingerId = 0;
    Vec2 position;
  };
  /// Sees every raw event as it is fed, before the snapshot is built: a recorder of
  /// play. An empty function detaches.
  void SetObserver(std::function<void(const RawEvent&)> observer) { observer_ = std::move(observer); }
  const std::function<void(const RawEvent&)>& observer() const { return observer_; }

 private:
  struct Finger {
    Vec2 position;
    Vec2 previous;
    bool down = true;       // went down since the last poll
    bool up = false;        // released (to be reported next poll, or this one)
    bool canceled = false;
    bool reported = false;  // has appeared in a snapshot
    int order = 0;
  };
  std::map<int, Finger> fingers_;
  std::vector<Touch> touches_;
  std::function<bool(Vec2)> widgetHitTest_;
  std::function<void(const RawEvent&)> observer_;
  int nextOrder_ = 0;
  bool primaryDown_ = false, primaryHeld_ = false, primaryUp_ = false;
  int primaryFinger_ = -1;
  Vec2 primaryPosition_;
};

}  // namespace vornik
