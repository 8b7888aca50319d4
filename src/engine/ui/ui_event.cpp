/*
 * Turns the scene data of a widget event into calls and runs them when the widget fires. Reading
 * checks the component, handler and argument kind at once, while the target and argument objects
 * are handed to the load context as references with callbacks that fill the call in later. Those
 * callbacks hold the call by shared pointer, so it outlives a replaced list. Running a call looks
 * its objects up again and skips it if something it needs is missing.
 */
#include "engine/ui/ui_event.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/ui/selectable.h"

namespace vornik {

const std::type_info& SelectableType() { return typeid(Selectable); }

void HandlerCall::Invoke(Component& self) const {
  Component* t = target.Get();
  // A call that failed to load has no handler or no target, so it stays in the list but does
  // nothing.
  if (!handler || !t || t->gameObject().IsDestroying()) return;
  HandlerArg arg;
  switch (argSource) {
    case ArgSource::None: break;
    case ArgSource::Self:
      // Both forms are filled in, as the handler may take either the object or the component.
      arg.object = &self.gameObject();
      arg.component = &self;
      break;
    case ArgSource::Reference:
      arg.object = argObject.Get();
      arg.component = argComponent.Get();
      if (!arg.object && !arg.component) return;  // destroyed since loading
      break;
  }
  handler->invoke(*t, arg);
}

namespace {

// `keep` owns the same object as `call`; the reference callbacks below capture it because they may
// run after this function has returned.
void ReadOne(const Json& j, HandlerCall& call, const std::shared_ptr<HandlerCall>& keep, LoadContext& c,
             const std::string& p, const std::vector<std::type_index>& selfTypes, const std::string& widgetName) {
  if (!j.is_object())
    return c.Error(p, "expected a call {\"target\": {\"ref\": …}, \"component\": …, \"handler\": …}, found " +
                          JsonKindName(j));
  // Unknown keys are reported without stopping the read, and keys starting with "//" pass as
  // comments.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "handler" && it.key() != "arg" &&
        it.key().rfind("//", 0) != 0)
      c.Error(p + "/" + it.key(), "unknown key of a call (expected target, component, handler, arg)");
  for (const char* key : {"target", "component", "handler"})
    if (!j.contains(key)) c.Error(p, std::string("a call needs \"") + key + "\"");
  // The loop above has reported each missing key by now, so one load shows them all.
  if (!j.contains("target") || !j.contains("component") || !j.contains("handler")) return;
  if (!j["component"].is_string()) return detail::ExpectKind(false, "a component type name", j["component"], c, p + "/component");
  if (!j["handler"].is_string()) return detail::ExpectKind(false, "a handler name", j["handler"], c, p + "/handler");
  const std::string component = j["component"].get<std::string>();
  const std::string handler = j["handler"].get<std::string>();
  if (!ComponentRegistry::Instance().Find(component))
    return c.Error(p + "/component", "unknown component \"" + component + "\"");
  const HandlerInfo* h = HandlerRegistry::Instance().Find(component, handler);
  if (!h) {
    std::string names = HandlerRegistry::Instance().NamesOf(component);
    return c.Error(p + "/handler", "component " + component + " has no handler \"" + handler + "\"" +
                                       (names.empty() ? " (it has none)" : " (it has: " + names + ")"));
  }
  call.handler = h;
  const std::string what = component + "." + handler;

  std::string targetPath;
  if (detail::ReadReferencePath(j["target"], c, p + "/target", targetPath)) {
    // The callback returns an empty string on success and the error text otherwise. It takes the
    // first component whose type name matches exactly, so naming a base class does not find a
    // derived one.
    c.Reference(p + "/target", targetPath, [keep, component](GameObject* target) -> std::string {
      for (auto& comp : target->components())
        if (comp->typeName() == component) {
          keep->target = comp.get();
          return {};
        }
      return "object \"" + target->name + "\" has no component " + component;
    });
  } else if (j["target"].is_null()) {
    c.Error(p + "/target", "a call needs a target object");
  }

  const bool hasArg = j.contains("arg") && !j["arg"].is_null();
  const std::string takes = h->argKind == HandlerArgKind::None ? "nothing" : "a " + h->argTypeName;
  if (!hasArg) {
    if (h->argKind != HandlerArgKind::None)
      c.Error(p, "handler " + what + " takes " + takes + ": give it with \"arg\"");
    return;
  }
  const Json& a = j["arg"];
  const std::string ap = p + "/arg";
  if (h->argKind == HandlerArgKind::None) return c.Error(ap, "handler " + what + " takes no argument");
  if (a.is_string() && a.get<std::string>() == "self") {
    // "self" must match one of the listed types: the widget class, Selectable or Component. A
    // handler taking a Slider is thus refused on a Button, while one taking an object accepts any
    // widget.
    if (h->argKind == HandlerArgKind::Component &&
        std::find(selfTypes.begin(), selfTypes.end(), h->argType) == selfTypes.end())
      return c.Error(ap, "handler " + what + " takes " + takes + ", but \"self\" is a " + widgetName);
    call.argSource = HandlerCall::ArgSource::Self;
    return;
  }
  std::string argPath;
  if (!a.is_object()) return c.Error(ap, "expected \"self\" or a reference {\"ref\": \"Path\"}, found " + JsonKindName(a));
  if (!detail::ReadReferencePath(a, c, ap, argPath)) return;
  // Set before the reference is resolved, so if resolving fails both argument fields stay empty
  // and Invoke skips the call instead of passing an empty argument.
  call.argSource = HandlerCall::ArgSource::Reference;
  c.Reference(ap, argPath, [keep, h, what](GameObject* target) -> std::string {
    // Just one of the two argument fields is filled, according to what the handler takes.
    if (h->argKind == HandlerArgKind::Object) {
      keep->argObject = target;
      return {};
    }
    Component* comp = h->FindAcceptedComponent(*target);
    if (!comp) return "object \"" + target->name + "\" has no " + h->argTypeName + " (handler " + what + " takes one)";
    keep->argComponent = comp;
    return {};
  });
}

}  // namespace

void ReadHandlerCalls(const Json& j, std::vector<std::shared_ptr<HandlerCall>>& out, LoadContext& c,
                      const std::string& p, const std::vector<std::type_index>& selfTypes,
                      const std::string& widgetName) {
  // A later read replaces the earlier calls rather than adding to them, so null or an empty array
  // leaves the widget with no wired calls.
  out.clear();
  if (j.is_null()) return;
  if (j.is_object()) {
    // The call is stored before it is read, and remains in the list even if reading reports an
    // error.
    out.push_back(std::make_shared<HandlerCall>());
    ReadOne(j, *out.back(), out.back(), c, p, selfTypes, widgetName);
    return;
  }
  if (!j.is_array()) return detail::ExpectKind(false, "a call or an array of calls", j, c, p);
  for (size_t i = 0; i < j.size(); ++i) {
    out.push_back(std::make_shared<HandlerCall>());
    ReadOne(j[i], *out.back(), out.back(), c, p + "/" + std::to_string(i), selfTypes, widgetName);
  }
}

}  // namespace vornik
