#pragma once
// The one table of content fields a component class or plain struct declares, with the
// rules each field's value must keep (a range, a positive size, a reference that must
// find something) and, for components, what the scene around them must hold. The
// loader enforces all of it, so that components can trust what a scene gives them.
//
//   VORNIK_COMPONENT(Structure,
//       VORNIK_FIELD(maxHp).Range(0, 1e6),
//       VORNIK_FIELD(scoreParticle).Required(),
//       VORNIK_NEEDS_TAGGED("LevelManager", LevelManager))
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/vector.h"
#include "engine/scene/load_context.h"

namespace vornik {

using Json = nlohmann::json;
class LoadedObjects;

namespace detail {
// Every number a field value holds: the value itself, each coordinate, each element.
template <class N, class F>
  requires std::is_arithmetic_v<N>
void ForEachNumber(const N& v, F&& f) { f(static_cast<double>(v)); }
template <class F>
void ForEachNumber(const Vec2& v, F&& f) { f(v.x); f(v.y); }
template <class F>
void ForEachNumber(const Vec3& v, F&& f) { f(v.x); f(v.y); f(v.z); }
template <class E, class F>
void ForEachNumber(const std::vector<E>& v, F&& f) {
  for (const E& e : v) ForEachNumber(e, f);
}
/// "12", "0.5", "1e+06": short, as a designer wrote it.
std::string NumberText(double v);

// Whether a field counts as set once references are resolved.
template <class M>
bool IsSet(const M& v) {
  if constexpr (requires { v.empty(); }) return !v.empty();
  else return static_cast<bool>(v);
}
}  // namespace detail

class Component;

/// What a component asks of the scene it is loaded into.
struct SceneNeed {
  enum class Kind {
    Sibling,   // a component of `type` on the same object
    Tagged,    // the first active object tagged `tag` carries a component of `type`
    Anywhere,  // an active object of this scene, or one kept from an earlier scene, carries one
  };
  Kind kind = Kind::Anywhere;
  std::string tag;
  std::type_index type = typeid(void);
  /// For a tagged need met by any component that offers an interface: whether a
  /// component offers it, and the interface's name for the report. Unset: a component
  /// of exactly `type`.
  std::function<bool(const Component&)> offers;
  std::string offered;
};

template <class T>
class FieldTable;

/// Returned by FieldTable::Add to declare the rules of the field just added.
template <class T, class M>
class FieldRule {
 public:
  FieldRule(FieldTable<T>& table, size_t index, std::function<const M&(const T&)> get)
      : table_(table), index_(index), get_(std::move(get)) {}

  /// Every number of the value (each coordinate, each element) lies in [lo, hi].
  FieldRule& Range(double lo, double hi) {
    return Check([lo, hi](double v) { return v >= lo && v <= hi; },
                 "out of range (" + detail::NumberText(lo) + " to " + detail::NumberText(hi) + ")");
  }
  /// Every number of the value is greater than 0 and at most `max` (sizes of shapes).
  FieldRule& Positive(double max) {
    return Check([max](double v) { return v > 0 && v <= max; },
                 "not a positive size up to " + detail::NumberText(max));
  }
  /// Every number of the value is the build index of a scene of the build list.
  FieldRule& BuildIndex() {
    auto& e = entry();
    e.read = [read = e.read, get = get_](T& obj, const Json& j, LoadContext& c, const std::string& p) {
      const size_t before = c.errors().size();
      read(obj, j, c, p);
      if (c.errors().size() != before || c.sceneCount() < 0) return;
      detail::ForEachNumber(get(obj), [&](double v) {
        if (v < 0 || v >= c.sceneCount())
          c.Error(p, "build index " + detail::NumberText(v) + " names no scene (the build list has " +
                         std::to_string(c.sceneCount()) + ")");
      });
    };
    return *this;
  }
  /// The field must be set (a reference must find its target, a template or a file
  /// must be named) once the file's references are resolved.
  FieldRule& Required() {
    entry().present = [get = get_](const T& obj) { return detail::IsSet(get(obj)); };
    return *this;
  }

 private:
  auto& entry() { return table_.entries_[index_]; }
  FieldRule& Check(std::function<bool(double)> ok, std::string problem) {
    auto& e = entry();
    e.read = [read = e.read, get = get_, ok = std::move(ok), problem = std::move(problem)](
                 T& obj, const Json& j, LoadContext& c, const std::string& p) {
      const size_t before = c.errors().size();
      read(obj, j, c, p);
      if (c.errors().size() != before) return;
      bool reported = false;
      detail::ForEachNumber(get(obj), [&](double v) {
        if (!reported && !ok(v)) {
          c.Error(p, detail::NumberText(v) + " is " + problem);
          reported = true;
        }
      });
    };
    return *this;
  }

  FieldTable<T>& table_;
  size_t index_;
  std::function<const M&(const T&)> get_;
};

template <class T, class Enable = void>
struct FieldCodec;  // no reader: the field's type is not supported in content files

template <class T>
class FieldTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(T&, const Json&, LoadContext&, const std::string&)> read;
    /// Set by Required(): whether the field holds something after resolution.
    std::function<bool(const T&)> present;
  };
  /// A check of the whole object against the loaded scene; returns a problem or "".
  using SceneCheck = std::function<std::string(const T&, const LoadedObjects&)>;

  template <class M, class Owner>
    requires std::is_base_of_v<Owner, T>
  FieldRule<T, M> Add(std::string name, M Owner::*member) {
    entries_.push_back({std::move(name),
                        [member](T& obj, const Json& j, LoadContext& c, const std::string& p) {
                          FieldCodec<M>::Read(j, static_cast<Owner&>(obj).*member, c, p);
                        },
                        {}});
    return FieldRule<T, M>(*this, entries_.size() - 1,
                           [member](const T& obj) -> const M& { return static_cast<const Owner&>(obj).*member; });
  }
  /// Includes every field (with its rules), need and check of a base class's table.
  template <class Base>
  FieldTable& Inherit(const FieldTable<Base>& base) {
    for (auto& e : base.entries()) {
      Entry mine{e.name,
                 [read = e.read](T& obj, const Json& j, LoadContext& c, const std::string& p) {
                   read(static_cast<Base&>(obj), j, c, p);
                 },
                 {}};
      if (e.present)
        mine.present = [present = e.present](const T& obj) { return present(static_cast<const Base&>(obj)); };
      entries_.push_back(std::move(mine));
    }
    needs_.insert(needs_.end(), base.needs().begin(), base.needs().end());
    for (auto& check : base.checks())
      checks_.push_back(
          [check](const T& obj, const LoadedObjects& o) { return check(static_cast<const Base&>(obj), o); });
    return *this;
  }

  FieldTable& NeedsSibling(std::type_index type) { return Need({SceneNeed::Kind::Sibling, {}, type, {}, {}}); }
  FieldTable& NeedsTagged(std::string tag, std::type_index type) {
    return Need({SceneNeed::Kind::Tagged, std::move(tag), type, {}, {}});
  }
  /// The first active object tagged `tag` must carry a component that is an `I`.
  template <class I>
  FieldTable& NeedsTaggedOffering(std::string tag, std::string interfaceName) {
    return Need({SceneNeed::Kind::Tagged, std::move(tag), typeid(I),
                 [](const Component& c) { return dynamic_cast<const I*>(&c) != nullptr; }, std::move(interfaceName)});
  }
  FieldTable& NeedsSomewhere(std::type_index type) { return Need({SceneNeed::Kind::Anywhere, {}, type, {}, {}}); }
  FieldTable& Check(SceneCheck check) {
    checks_.push_back(std::move(check));
    return *this;
  }

  const Entry* Find(const std::string& name) const {
    for (auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<SceneNeed>& needs() const { return needs_; }
  const std::vector<SceneCheck>& checks() const { return checks_; }

 private:
  template <class, class>
  friend class FieldRule;
  FieldTable& Need(SceneNeed need) {
    needs_.push_back(std::move(need));
    return *this;
  }
  std::vector<Entry> entries_;
  std::vector<SceneNeed> needs_;
  std::vector<SceneCheck> checks_;
};

}  // namespace vornik
