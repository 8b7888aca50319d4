#pragma once
// The objects a freshly built scene or template will live among, for the checks that
// the loader runs before anything of it starts: what a component finds by tag, on its
// own object or anywhere at run time must be there.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"

namespace vornik {

class LoadedObjects {
 public:
  /// In the order the world will hold them: kept objects of earlier scenes first.
  explicit LoadedObjects(std::vector<GameObject*> objects) : objects_(std::move(objects)) {}

  /// The first active object with the tag, as a search at run time would find it.
  GameObject* FindWithTag(const std::string& tag) const {
    for (GameObject* o : objects_)
      if (o->activeInHierarchy() && o->tag == tag) return o;
    return nullptr;
  }
  /// A component of type T on some active object.
  template <class T>
  T* Find() const {
    for (GameObject* o : objects_)
      if (o->activeInHierarchy())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  /// Whether some active object carries a component of exactly this type.
  bool AnyCarries(std::type_index type) const {
    for (GameObject* o : objects_)
      if (o->activeInHierarchy() && Carries(*o, type)) return true;
    return false;
  }
  static bool Carries(const GameObject& o, std::type_index type) {
    for (auto& c : o.components())
      if (std::type_index(typeid(*c)) == type) return true;
    return false;
  }
  /// Whether `o` carries a component offering what `offers` asks for.
  template <class Offers>
  static bool CarriesOffering(const GameObject& o, const Offers& offers) {
    for (auto& c : o.components())
      if (offers(*c)) return true;
    return false;
  }
  const std::vector<GameObject*>& objects() const { return objects_; }

 private:
  std::vector<GameObject*> objects_;
};

}  // namespace vornik
