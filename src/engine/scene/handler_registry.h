#pragma once
// Public methods that content may call by name: button clicks, toggle and slider
// changes, animation events. Each component class lists its handlers once, next to its
// VORNIK_COMPONENT line:
//
//   VORNIK_HANDLERS(UIButtons,
//       VORNIK_HANDLER(PauseMenu_Resume),
//       VORNIK_HANDLER_ARG(Generic_CloseDialog, GameObject),
//       VORNIK_HANDLER_ARG(SettingsPanel_MuteToggle, Toggle))
//
// A handler returns nothing and takes nothing, one object (GameObject* or GameObject&)
// or one component (T* or T&, T derived from Component). Loading content checks every
// wired name and argument against this table, so a misspelt handler never reaches play.
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

enum class HandlerArgKind { None, Object, Component };

/// The value passed to a handler: nothing, an object or a component.
struct HandlerArg {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

struct HandlerInfo {
  std::string name;
  HandlerArgKind argKind = HandlerArgKind::None;
  /// GameObject, or the component class the handler takes.
  std::type_index argType = typeid(void);
  /// For messages: "GameObject", "Toggle".
  std::string argTypeName;
  /// Whether `c` can be passed to a handler of argument kind Component.
  std::function<bool(const Component& c)> accepts;
  /// Calls the handler on `target` (a component of the registered class). A missing
  /// argument of the declared kind (destroyed since loading) skips the call.
  std::function<void(Component& target, const HandlerArg& arg)> invoke;

  /// The first component of `object` this handler accepts, or null.
  Component* FindAcceptedComponent(const GameObject& object) const;
};

class HandlerRegistry {
 public:
  static HandlerRegistry& Instance();
  void Add(const std::string& componentType, HandlerInfo info);
  /// The handler `handler` of the component class registered as `componentType`.
  const HandlerInfo* Find(const std::string& componentType, const std::string& handler) const;
  /// The handler names of a class, in declaration order ("" when it has none).
  std::string NamesOf(const std::string& componentType) const;

 private:
  std::map<std::string, std::vector<HandlerInfo>> byType_;
};

/// The handlers a class declares (filled by VORNIK_HANDLERS).
template <class T>
class HandlerTable {
 public:
  void Add(const char* name, void (T::*method)()) {
    HandlerInfo h;
    h.name = name;
    h.invoke = [method](Component& target, const HandlerArg&) { (static_cast<T&>(target).*method)(); };
    entries.push_back(std::move(h));
  }
  template <class A, class M>
  void AddWithArg(const char* name, M method, const char* argTypeName) {
    HandlerInfo h;
    h.name = name;
    h.argType = typeid(A);
    h.argTypeName = argTypeName;
    if constexpr (std::is_same_v<A, GameObject>) {
      h.argKind = HandlerArgKind::Object;
      h.invoke = [method](Component& target, const HandlerArg& arg) {
        if (arg.object) Call(static_cast<T&>(target), method, arg.object);
      };
    } else {
      static_assert(std::is_base_of_v<Component, A>, "a handler takes a GameObject or a component");
      h.argKind = HandlerArgKind::Component;
      h.accepts = [](const Component& c) { return dynamic_cast<const A*>(&c) != nullptr; };
      h.invoke = [method](Component& target, const HandlerArg& arg) {
        if (auto* a = dynamic_cast<A*>(arg.component)) Call(static_cast<T&>(target), method, a);
      };
    }
    entries.push_back(std::move(h));
  }
  std::vector<HandlerInfo> entries;

 private:
  template <class M, class A>
  static void Call(T& target, M method, A* a) {
    if constexpr (std::is_invocable_v<M, T&, A*>) std::invoke(method, target, a);
    else std::invoke(method, target, *a);
  }
};

template <class T>
struct HandlerRegistrar {
  HandlerRegistrar(const char* componentType, void (*describe)(HandlerTable<T>&)) {
    HandlerTable<T> table;
    describe(table);
    for (auto& h : table.entries) HandlerRegistry::Instance().Add(componentType, std::move(h));
  }
};

}  // namespace vornik

#define VORNIK_HANDLER(method) table.Add(#method, &Self::method)
#define VORNIK_HANDLER_ARG(method, Arg) table.template AddWithArg<Arg>(#method, &Self::method, #Arg)

#define VORNIK_HANDLERS(Type, ...)                                                    \
  static const ::vornik::HandlerRegistrar<Type> vornikHandlers_##Type{                 \
      #Type, [](::vornik::HandlerTable<Type>& table) {                                 \
        using Self [[maybe_unused]] = Type;                                            \
        (void)table;                                                                   \
        __VA_ARGS__;                                                                   \
      }}
