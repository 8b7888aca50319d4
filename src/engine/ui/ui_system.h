#pragma once
// The UI's pointer handling, one per engine. It answers the input's pointer-over-widget
// test from the laid-out canvases and, once per frame (driven by the canvases' update),
// turns the frame's touches into presses, drags and clicks of buttons, toggles and
// sliders: a press goes to the topmost touch-taking graphic under the finger and to the
// nearest widget above it; releasing over the same widget clicks it. A widget smaller
// than a fingertip takes touches as if it were kMinTouchTarget across (about its
// centre), where nothing it covers would take them itself; of two such in reach, the
// nearer wins.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/core/vector.h"

namespace vornik {

class Canvas;
class Engine;
class GameObject;
class Selectable;

/// The least size of a widget's touch target in screen pixels: 48 CSS pixels (about
/// 9 mm) on the smallest phone held sideways, 640x360 CSS pixels, whose screen the
/// game sees as 1080 pixels high.
inline constexpr float kMinTouchTarget = 144;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem& Of(Engine& engine);

  /// The topmost object with a touch-taking graphic under a screen point, or the widget
  /// whose touch target reaches it (see kMinTouchTarget), or null.
  GameObject* WidgetAt(Vec2 screenPosition) const;
  /// Handles this frame's touches; later calls in the same frame do nothing.
  void ProcessPointers();
  /// The Escape key: clicks the topmost visible, interactable button with escapeKey set.
  /// Returns whether one was clicked.
  bool PressEscapeButton();

  /// Hears of every click the player makes on a widget (a touch released over it, or
  /// the Escape key), once the widget has acted on it, for as long as `owner` lives.
  void AddClickListener(const Object& owner, std::function<void(Selectable&)> listener);

  /// Canvases register here when they wake; the list holds weak references.
  void Add(Canvas* canvas);
  /// Enabled canvases on active objects, by sorting order (drawn first to last).
  std::vector<Canvas*> Canvases() const;

  void EndOfFrame() override;

 private:
  Engine& engine_;
  long long processedFrame_ = -1;
  void Clicked(Selectable& s);
  std::map<int, Ref<Selectable>> pressed_;  // by finger
  struct ClickListener {
    std::weak_ptr<const void> owner;
    std::function<void(Selectable&)> call;
  };
  std::vector<ClickListener> clickListeners_;
  std::vector<Ref<Canvas>> canvases_;
  unsigned long long purgedAt_ = 0;  // the world's free passes at the last purge
};

}  // namespace vornik
