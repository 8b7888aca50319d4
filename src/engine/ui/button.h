#pragma once
// A button: a press released over it calls onClick while it is interactable. The
// Escape key of the desktop clicks a visible, interactable button with escapeKey set
// (the pause button of a level, the close button of a dialog).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vornik {

class Button : public Selectable {
 public:
  static constexpr const char* kWidgetName = "Button";

  UiEvent<Button> onClick;
  bool escapeKey = false;

  /// Calls onClick as a click would: only while interactable and active.
  void Click();
  void OnClick() override { Click(); }
};

}  // namespace vornik
