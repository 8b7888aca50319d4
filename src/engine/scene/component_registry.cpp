/*
 * Keeps each component type under its name, plus an index from C++ type to name, so a lookup by
 * type goes through both maps.
 */
#include "engine/scene/component_registry.h"

#include <stdexcept>

namespace vornik {

// Built on first use, because registrars are static objects of other source files, whose
// initialization order is not fixed.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  if (types_.count(type.name)) throw std::logic_error("component type registered twice: " + type.name);
  byType_[type.type] = type.name;
  // The key needs its own copy, as the type is moved into the value together with its name.
  std::string name = type.name;
  types_.emplace(std::move(name), std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

const std::string* RegisteredTypeName(std::type_index type) {
  const ComponentType* t = ComponentRegistry::Instance().Find(type);
  return t ? &t->name : nullptr;
}

}  // namespace vornik
