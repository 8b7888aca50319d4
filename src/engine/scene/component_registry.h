#pragma once
// The engine knows no game component: each component class registers itself (its type
// name, a factory and its field table) and the scene loader looks it up by name.
//
//   VORNIK_COMPONENT(Structure,
//       VORNIK_FIELD(maxHp).Range(0, 1e6),
//       VORNIK_FIELD(structureType),
//       VORNIK_NEEDS_TAGGED("LevelManager", LevelManager))
//
// placed in the class's .cpp file, declares every content field of the class once,
// with its rules (field_table.h), and what the scene must hold for the class to work.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/scene/field_codec.h"

namespace vornik {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  unsigned hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  struct Field {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&, const std::string&)> read;
    /// Set for a required field: whether it holds something once references resolve.
    std::function<bool(const Component&)> present;
  };
  std::vector<Field> fields;
  std::vector<SceneNeed> needs;
  std::vector<std::function<std::string(const Component&, const LoadedObjects&)>> checks;
  const Field* FindField(const std::string& field) const {
    for (auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  void Add(ComponentType type);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  const std::map<std::string, ComponentType>& all() const { return types_; }

 private:
  std::map<std::string, ComponentType> types_;
  std::map<std::type_index, std::string> byType_;
};

/// The field table registered for T (empty if T is not registered).
template <class T>
FieldTable<T>& FieldTableOf() {
  static FieldTable<T> table;
  return table;
}

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, void (*describe)(FieldTable<T>&)) {
    FieldTable<T>& table = FieldTableOf<T>();
    describe(table);
    ComponentType type;
    type.name = name;
    type.type = typeid(T);
    type.hooks = HooksOf<T>();
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    for (auto& e : table.entries()) {
      ComponentType::Field field{
          e.name,
          [read = e.read](Component& c, const Json& j, LoadContext& ctx, const std::string& p) {
            read(static_cast<T&>(c), j, ctx, p);
          },
          {}};
      if (e.present)
        field.present = [present = e.present](const Component& c) { return present(static_cast<const T&>(c)); };
      type.fields.push_back(std::move(field));
    }
    type.needs = table.needs();
    for (auto& check : table.checks())
      type.checks.push_back(
          [check](const Component& c, const LoadedObjects& o) { return check(static_cast<const T&>(c), o); });
    ComponentRegistry::Instance().Add(std::move(type));
  }
};

}  // namespace vornik

#define VORNIK_FIELD(member) table.Add(#member, &Self::member)
#define VORNIK_FIELD_NAMED(name, member) table.Add(name, &Self::member)
#define VORNIK_INHERIT_FIELDS(Base) table.Inherit(::vornik::FieldTableOf<Base>())
/// The object carrying this component must carry a `Type` too.
#define VORNIK_NEEDS_SIBLING(Type) table.NeedsSibling(typeid(Type))
/// The first active object tagged `tag` (found at run time) must carry a `Type`.
#define VORNIK_NEEDS_TAGGED(tag, Type) table.NeedsTagged(tag, typeid(Type))
/// The first active object tagged `tag` must carry a component offering `Interface`
/// (whatever its class: the one asking need not know it).
#define VORNIK_NEEDS_TAGGED_OFFERING(tag, Interface) table.NeedsTaggedOffering<Interface>(tag, #Interface)
/// Some active object of the scene, or one kept from an earlier scene, must carry a `Type`.
#define VORNIK_NEEDS(Type) table.NeedsSomewhere(typeid(Type))
/// A check of the loaded component against the scene: std::string(const Self&, const LoadedObjects&).
#define VORNIK_CHECK(function) table.Check(function)

#define VORNIK_COMPONENT(Type, ...)                                                        \
  static const ::vornik::ComponentRegistrar<Type> vornikRegistrar_##Type{                   \
      #Type, [](::vornik::FieldTable<Type>& table) {                                        \
        using Self [[maybe_unused]] = Type;                                                 \
        (void)table;                                                                        \
        __VA_ARGS__;                                                                        \
      }}

/// The fields of a plain struct used inside component fields (declare in a header
/// before the components that hold it).
#define VORNIK_STRUCT(Type, ...)                                                           \
  template <>                                                                              \
  struct vornik::StructFields<Type> {                                                      \
    static void Describe(::vornik::FieldTable<Type>& table) {                              \
      using Self = Type;                                                                   \
      __VA_ARGS__;                                                                         \
    }                                                                                      \
  }
