#pragma once
// A link button: opens urlToOpen with the platform's link opener.
#include <string>

#include "engine/core/component.h"

namespace vornik {

class OpenURL : public Component {
 public:
  std::string urlToOpen;
  void OnButton();
};

}  // namespace vornik
