#pragma once
// An on/off switch. A click flips isOn and calls onValueChanged (handlers usually take
// the toggle itself: "arg": "self"). `graphic` (the check mark) is shown exactly while
// the toggle is on. Set isOn from code with SetIsOn (calls the handlers when the value
// changes) or SetIsOnWithoutNotify.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace vornik {

class Toggle : public Selectable {
 public:
  static constexpr const char* kWidgetName = "Toggle";

  bool isOn = false;
  Ref<GameObject> graphic;
  UiEvent<Toggle> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnClick() override { SetIsOn(!isOn); }
  void Awake() override { SyncGraphic(); }
  void LateUpdate() override { SyncGraphic(); }

 private:
  void SyncGraphic();
};

}  // namespace vornik
