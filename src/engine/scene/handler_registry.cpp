/*
 * Keeps the handlers that content may call, listed by component class name, which HandlerRegistrar
 * objects fill during static initialization and Find searches by name.
 */
#include "engine/scene/handler_registry.h"

#include <stdexcept>

namespace vornik {

Component* HandlerInfo::FindAcceptedComponent(const GameObject& object) const {
  if (!accepts) return nullptr;
  for (auto& c : object.components())
    if (accepts(*c)) return c.get();
  return nullptr;
}

HandlerRegistry& HandlerRegistry::Instance() {
  // Built on the first call, so a registrar in any source file can add handlers during static
  // initialization, whatever order those files are initialized in.
  static HandlerRegistry registry;
  return registry;
}

void HandlerRegistry::Add(const std::string& componentType, HandlerInfo info) {
  auto& list = byType_[componentType];
  // A name is unique within its class, because Find stops at the first match and a second entry
  // could not be reached.
  for (auto& h : list)
    if (h.name == info.name) throw std::logic_error("handler registered twice: " + componentType + "." + info.name);
  list.push_back(std::move(info));
}

const HandlerInfo* HandlerRegistry::Find(const std::string& componentType, const std::string& handler) const {
  auto it = byType_.find(componentType);
  if (it == byType_.end()) return nullptr;
  for (auto& h : it->second)
    if (h.name == handler) return &h;
  return nullptr;
}

std::string HandlerRegistry::NamesOf(const std::string& componentType) const {
  std::string names;
  auto it = byType_.find(componentType);
  if (it == byType_.end()) return names;
  for (auto& h : it->second) names += (names.empty() ? "" : ", ") + h.name;
  return names;
}

}  // namespace vornik
