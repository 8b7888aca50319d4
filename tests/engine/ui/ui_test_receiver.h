#pragma once
// A component with handlers of every argument kind, for the UI tests.
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace vornik {

class Toggle;
class Slider;

class UiTestReceiver : public Component {
 public:
  void Ping() { calls.push_back("Ping"); }
  void Close(GameObject* dialog) { calls.push_back("Close " + dialog->name); }
  void Flip(Toggle& t);
  void Slide(Slider* s);
  void Pick(UiTestReceiver* other) { calls.push_back("Pick " + other->gameObject().name); }
  std::vector<std::string> calls;
};

}  // namespace vornik
