#pragma once
// Starts the analytics SDK one second of game time after this component starts.
#include "engine/core/component.h"

namespace vornik {

class AnalyticsStarter : public Component {
 public:
  void Start() override;

 private:
  Sequence Init();
  WaitForSeconds _delay{1};
};

}  // namespace vornik
