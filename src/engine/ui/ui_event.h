#pragma once
// What a button, toggle or slider calls, wired in scene data. Each call names a target
// object, the component class on it and one of that class's registered handlers
// (VORNIK_HANDLERS), with the argument the handler takes:
//
//   "onClick": [{"target": {"ref": "Canvas/UI"}, "component": "UIButtons",
//                "handler": "Generic_CloseDialog", "arg": {"ref": "Canvas/PausePanel"}}]
//
//   "arg" absent or null    the handler takes nothing
//   "arg": {"ref": "Path"}  an object, or the component of the handler's argument type
//                           on that object
//   "arg": "self"           the widget itself (its object, or the widget component)
//
// An unknown component or handler, or an argument that does not fit the handler, is a
// load error naming the file and JSON path. A call whose target or argument has been
// destroyed since is skipped.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handler_registry.h"

namespace vornik {

struct HandlerCall {
  Ref<Component> target;
  const HandlerInfo* handler = nullptr;
  enum class ArgSource { None, Reference, Self } argSource = ArgSource::None;
  Ref<GameObject> argObject;
  Ref<Component> argComponent;

  /// Calls the handler; `self` is the widget that fires it.
  void Invoke(Component& self) const;
};

/// Reads one call (or an array of calls) for a widget class W. Calls are shared so that
/// a later override of the field (a template instance) leaves the earlier read's pending
/// references writing into calls that still exist.
void ReadHandlerCalls(const Json& j, std::vector<std::shared_ptr<HandlerCall>>& out, LoadContext& c, const std::string& p,
                      const std::vector<std::type_index>& selfTypes, const std::string& widgetName);

template <class W>
class UiEvent {
 public:
  std::vector<std::shared_ptr<HandlerCall>> calls;

  /// Runs every wired call, then every listener added by code, in order.
  void Invoke(W& widget) const {
    auto calls = this->calls;  // a handler may rewire the widget
    for (auto& call : calls) call->Invoke(widget);
    auto listeners = listeners_;
    for (auto& l : listeners) l();
  }
  /// A call added from code (widgets built at run time).
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button;
class Toggle;
class Slider;
class Selectable;
/// typeid(Selectable), for the widgets' codecs (Selectable is incomplete here).
const std::type_info& SelectableType();

template <class W>
struct FieldCodec<UiEvent<W>> {
  static void Read(const Json& j, UiEvent<W>& out, LoadContext& c, const std::string& p) {
    ReadHandlerCalls(j, out.calls, c, p, {typeid(W), SelectableType(), typeid(Component)}, W::kWidgetName);
  }
};

}  // namespace vornik
