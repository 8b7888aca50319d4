#pragma once
// Finding an object by its full path from a root in a test, active or not (the engine's
// own Find sees only active objects, as the game expects).
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace vornik::testing {

inline GameObject* FindAnyByPath(const Engine& engine, const std::string& path) {
  for (const auto& o : engine.world.objects()) {
    std::string full = o->name;
    for (Transform* t = o->transform().parent(); t; t = t->parent()) full = t->gameObject().name + "/" + full;
    if (full == path) return o.get();
  }
  return nullptr;
}

}  // namespace vornik::testing
