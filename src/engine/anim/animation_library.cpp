/*
 * Turns the JSON files under content/animations into AnimController objects and finds them by
 * name. Load passes each file down through ReadController, ReadState, ReadTrack and ReadKeyValue,
 * which share one LoadContext and extend a JSON path as they go, so problems are collected instead
 * of ending the load at the first. ThrowIfErrors runs after the last file, so a library with
 * reported errors is not handed out. The field codec at the end resolves a controller name to a
 * pointer into the cached library.
 */
#include "engine/anim/animation_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/content_cache.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"

namespace vornik {

namespace fs = std::filesystem;

namespace {

// Reports every key outside the list, not just the first. Keys starting with "//" are skipped,
// which lets authors keep notes in the JSON.
bool Known(const Json& obj, std::initializer_list<const char*> keys, LoadContext& c, const std::string& p) {
  bool ok = true;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (it.key().rfind("//", 0) == 0) continue;
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
      c.Error(p + "/" + it.key(), "unknown key");
      ok = false;
    }
  }
  return ok;
}

// An absent key leaves out as it was, so the caller's current value serves as the default.
template <class T>
void Optional(const Json& obj, const char* key, T& out, LoadContext& c, const std::string& p) {
  if (obj.contains(key)) FieldCodec<T>::Read(obj[key], out, c, p + "/" + key);
}

void ReadKeyValue(const Json& v, AnimTrack& t, AnimKey& k, LoadContext& c, const std::string& p) {
  switch (t.property) {
    case AnimProperty::Position:
    case AnimProperty::Scale: {
      Vec3 vec;
      FieldCodec<Vec3>::Read(v, vec, c, p);
      k.value[0] = vec.x;
      k.value[1] = vec.y;
      k.value[2] = vec.z;
      // One key with three numbers makes the whole track write z. With two numbers throughout,
      // components stays at the 2 set by ReadTrack, and the animator keeps the object's own z.
      if (v.is_array()) t.components = std::max(t.components, static_cast<int>(v.size()));
      break;
    }
    case AnimProperty::Rotation:
    case AnimProperty::Alpha:
    case AnimProperty::GroupAlpha: FieldCodec<float>::Read(v, k.value[0], c, p); break;
    case AnimProperty::Color: {
      Color col;
      FieldCodec<Color>::Read(v, col, c, p);
      k.value[0] = col.r;
      k.value[1] = col.g;
      k.value[2] = col.b;
      k.value[3] = col.a;
      break;
    }
    case AnimProperty::Sprite: FieldCodec<SpriteRef>::Read(v, k.sprite, c, p); break;
    case AnimProperty::Active: FieldCodec<bool>::Read(v, k.flag, c, p); break;
  }
}

void ReadTrack(const Json& j, AnimTrack& t, LoadContext& c, const std::string& p) {
  if (!j.is_object()) return detail::ExpectKind(false, "a track {path, property, keys}", j, c, p);
  Known(j, {"path", "property", "ease", "keys"}, c, p);
  Optional(j, "path", t.path, c, p);
  if (!j.contains("property")) c.Error(p, "a track needs a \"property\"");
  Optional(j, "property", t.property, c, p);
  Optional(j, "ease", t.ease, c, p);
  // Sprites and flags cannot be blended, so an authored ease is overridden for them.
  if (t.property == AnimProperty::Sprite || t.property == AnimProperty::Active) t.ease = AnimEase::Step;
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    return c.Error(p + "/keys", "expected keyframes [[time, value], …]");
  t.components = 2;
  float last = -1;
  for (size_t i = 0; i < j["keys"].size(); ++i) {
    const Json& kj = j["keys"][i];
    std::string kp = p + "/keys/" + std::to_string(i);
    // A malformed key is left out, but the loop goes on so that errors in later keys are listed
    // too.
    if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) {
      c.Error(kp, "expected [time, value]");
      continue;
    }
    AnimKey k;
    k.time = kj[0].get<float>();
    // Equal times are allowed and make a jump: with keys at 0, 0.4, 0.4 and 1, the track heads for
    // the second key until 0.4 and starts from the third just after it.
    if (k.time < last) c.Error(kp + "/0", "keyframes must be in time order");
    last = k.time;
    ReadKeyValue(kj[1], t, k, c, kp + "/1");
    t.keys.push_back(k);
  }
}

void ReadState(const Json& j, AnimState& s, LoadContext& c, const std::string& p) {
  if (!j.is_object()) return detail::ExpectKind(false, "a state {length, loop, tracks, events}", j, c, p);
  Known(j, {"length", "loop", "speed", "tracks", "events"}, c, p);
  Optional(j, "loop", s.loop, c, p);
  Optional(j, "speed", s.speed, c, p);
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) c.Error(p + "/tracks", "expected an array of tracks");
    else
      for (size_t i = 0; i < j["tracks"].size(); ++i) {
        // The track joins the state before it is read, so one whose keys were rejected is still in
        // the list; the length pass below therefore tests for empty keys.
        s.tracks.emplace_back();
        ReadTrack(j["tracks"][i], s.tracks.back(), c, p + "/tracks/" + std::to_string(i));
      }
  }
  // The clip lasts to its last key unless it says otherwise.
  for (auto& t : s.tracks)
    if (!t.keys.empty()) s.length = std::max(s.length, t.keys.back().time);
  // Must follow the loop above, whose result is the default. With last keys at 0.3 and 0.5 the
  // length is 0.5; an authored 0.8 holds the final pose for another 0.3 seconds, and 0.2 ends the
  // clip before those keys.
  Optional(j, "length", s.length, c, p);
  if (j.contains("events")) {
    if (!j["events"].is_array()) c.Error(p + "/events", "expected an array of events");
    else
      for (size_t i = 0; i < j["events"].size(); ++i) {
        const Json& e = j["events"][i];
        std::string ep = p + "/events/" + std::to_string(i);
        if (!e.is_object() || !e.contains("component") || !e.contains("handler")) {
          c.Error(ep, "expected {\"time\": …, \"component\": …, \"handler\": …}");
          continue;
        }
        Known(e, {"time", "component", "handler"}, c, ep);
        AnimEvent ev;
        Optional(e, "time", ev.time, c, ep);
        FieldCodec<std::string>::Read(e["component"], ev.component, c, ep + "/component");
        std::string handler;
        FieldCodec<std::string>::Read(e["handler"], handler, c, ep + "/handler");
        if (!ComponentRegistry::Instance().Find(ev.component)) {
          c.Error(ep + "/component", "unknown component \"" + ev.component + "\"");
          continue;
        }
        ev.handler = HandlerRegistry::Instance().Find(ev.component, handler);
        if (!ev.handler) {
          std::string names = HandlerRegistry::Instance().NamesOf(ev.component);
          c.Error(ep + "/handler", "component " + ev.component + " has no handler \"" + handler + "\"" +
                                       (names.empty() ? "" : " (it has: " + names + ")"));
        } else if (ev.handler->argKind != HandlerArgKind::None) {
          // Animator::FireEvents invokes the handler with an empty argument without looking at its
          // kind, so the kind has to be settled here.
          c.Error(ep + "/handler", "handler " + ev.component + "." + handler + " takes an argument (" +
                                       ev.handler->argTypeName + "); animation events pass none");
          ev.handler = nullptr;
        } else {
          s.events.push_back(ev);
        }
      }
  }
  // FireEvents walks the list from front to back, so this sort is what makes events fire in time
  // order. Events with equal times have no guaranteed order among themselves.
  std::sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void ReadController(const Json& j, AnimController& a, LoadContext& c) {
  // Requiring at least one state makes index 0 a valid fallback for the entry.
  if (!j.is_object() || !j.contains("states") || !j["states"].is_object() || j["states"].empty())
    return c.Error("", "expected {\"entry\": …, \"states\": {…}, \"transitions\": […]}");
  Known(j, {"entry", "states", "transitions"}, c, "");
  for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
    AnimState s;
    s.name = it.key();
    ReadState(it.value(), s, c, "/states/" + it.key());
    a.states.push_back(std::move(s));
  }
  // Resolves a name to an index, with -1 for "Any" and -2 for a name already reported as bad. It
  // searches a.states, so all states must have been read before its first call.
  auto stateIndex = [&](const Json& v, const std::string& p, bool allowAny) -> int {
    if (!v.is_string()) {
      c.Error(p, "expected a state name");
      return -2;
    }
    std::string name = v.get<std::string>();
    if (allowAny && name == "Any") return -1;
    int i = a.FindState(name);
    if (i < 0) c.Error(p, "unknown state \"" + name + "\"");
    return i < 0 ? -2 : i;
  };
  // A bad entry name gives -2, which is raised to 0 so that the index stays within states; the
  // error is already recorded.
  a.entry = j.contains("entry") ? std::max(0, stateIndex(j["entry"], "/entry", false)) : 0;
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) return c.Error("/transitions", "expected an array");
    for (size_t i = 0; i < j["transitions"].size(); ++i) {
      const Json& t = j["transitions"][i];
      std::string tp = "/transitions/" + std::to_string(i);
      if (!t.is_object() || !t.contains("from") || !t.contains("to")) {
        c.Error(tp, "expected {\"from\": state or \"Any\", \"to\": state, \"trigger\": name or \"onEnd\": true}");
        continue;
      }
      Known(t, {"from", "to", "trigger", "onEnd"}, c, tp);
      AnimTransition tr;
      tr.from = stateIndex(t["from"], tp + "/from", true);
      tr.to = stateIndex(t["to"], tp + "/to", false);
      Optional(t, "trigger", tr.trigger, c, tp);
      Optional(t, "onEnd", tr.onEnd, c, tp);
      // Exactly one of the two must be given. With neither, both sides are true; with both, both
      // sides are false; either way they are equal and the transition is rejected.
      if (tr.trigger.empty() == !tr.onEnd) {
        c.Error(tp, "a transition needs either a \"trigger\" or \"onEnd\": true");
        continue;
      }
      if (tr.onEnd && tr.from == -1) {
        c.Error(tp + "/from", "an onEnd transition needs a state to end");
        continue;
      }
      // File order is kept because the animator takes the first transition that fits.
      if (tr.from != -2 && tr.to >= 0) a.transitions.push_back(tr);
    }
  }
}

}  // namespace

int AnimController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimationLibrary> AnimationLibrary::Load(const std::string& contentRoot) {
  auto lib = std::make_unique<AnimationLibrary>();
  TemplateLibrary noTemplates;
  LoadContext c(noTemplates, "content/animations", contentRoot);
  for (const fs::path& f : ContentJsonFiles(contentRoot, "animations")) {
    std::string display = ContentDisplayName(contentRoot, f);
    std::string name = f.stem().string();
    LoadContext::Scope scope(c, display, nullptr);
    // Names come from the file stem alone, so two paths can clash. The first one read keeps the
    // name.
    if (lib->controllers_.count(name)) {
      c.Error("", "a controller named \"" + name + "\" is also in " + lib->controllers_[name].file);
      continue;
    }
    Json j;
    try {
      j = ReadJsonFile(f.string(), display);
    } catch (const ContentError& e) {
      c.AddError(e.what());
      continue;
    }
    AnimController a;
    a.name = name;
    a.file = display;
    ReadController(j, a, c);
    // A std::map does not move its elements when others are added, so pointers returned by Find
    // stay valid as long as the library lives.
    lib->controllers_[name] = std::move(a);
  }
  c.ThrowIfErrors();
  return lib;
}

const AnimationLibrary& AnimationLibrary::For(const std::string& contentRoot) {
  return CachedLibrary<AnimationLibrary>(contentRoot, [](const std::string& root) { return Load(root); });
}

const AnimController* AnimationLibrary::Find(const std::string& name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : &it->second;
}

// Null means no controller and is not an error. For loads the whole animation folder on first use,
// so a fault in any of its files can surface here, even when the named controller is fine; it is
// added to the caller's errors instead of escaping as an exception.
void FieldCodec<AnimControllerRef>::Read(const Json& j, AnimControllerRef& out, LoadContext& c, const std::string& p) {
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) return detail::ExpectKind(false, "an animation controller name", j, c, p);
  try {
    out.controller = AnimationLibrary::For(c.contentRoot()).Find(j.get<std::string>());
  } catch (const ContentError& e) {
    c.AddError(e.what());
    return;
  }
  if (!out.controller)
    c.Error(p, "unknown animation controller \"" + j.get<std::string>() + "\" (no content/animations/" +
                   j.get<std::string>() + ".json)");
}

}  // namespace vornik
