#pragma once
// Lets this object's first collision shape pass through each shape of colist, from
// the start on, for as long as both exist.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vornik {

class DoNotCollide2D : public Component {
 public:
  std::vector<Ref<Collider2D>> colist;

  void Start() override;
};

}  // namespace vornik
