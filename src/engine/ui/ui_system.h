#pragma once
// The UI's pointer handling, one per engine. It answers the input's pointer-over-widget
// test from the laid-out canvases and, once per frame (driven by the canvases' update),
// turns the frame's touches into presses, drags and clicks of buttons, toggles and
// sliders: a press goes to the topmost touch-taking graphic under the finger and to the
// nearest widget above it; releasing over the same widget clicks it.
#include <map>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/core/vector.h"

namespace vornik {

class Engine;
class GameObject;
class Selectable;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem& Of(Engine& engine);

  /// The topmost object with a touch-taking graphic under a screen point, or null.
  GameObject* WidgetAt(Vec2 screenPosition) const;
  /// Handles this frame's touches; later calls in the same frame do nothing.
  void ProcessPointers();
  /// The Escape key: clicks the topmost visible, interactable button with escapeKey set.
  /// Returns whether one was clicked.
  bool PressEscapeButton();

 private:
  Engine& engine_;
  long long processedFrame_ = -1;
  std::map<int, Ref<Selectable>> pressed_;  // by finger
};

}  // namespace vornik
