#pragma once
// How each kind of field value is read from a content file. Every reader checks the
// JSON type and reports a wrong one with the file and JSON path; references to objects
// and components are resolved after the whole file has been built.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/field_table.h"
#include "engine/scene/load_context.h"
#include "engine/scene/template_library.h"

namespace vornik {

using Json = nlohmann::json;

/// "a string", "a number", … for error messages.
std::string JsonKindName(const Json& j);

/// Describes the fields of a plain data struct (records nested in components):
///   template <> struct StructFields<Level> { static void Describe(FieldTable<Level>&); };
template <class T>
struct StructFields;

namespace detail {
void ExpectKind(bool ok, const char* expected, const Json& j, LoadContext& c, const std::string& path);
/// Queues resolution of {"ref": "Path/To/Object"}; null means none. Returns false
/// after reporting a malformed value.
/// Reports a number that its field's type cannot hold.
void OutOfRange(const Json& j, double lo, double hi, LoadContext& c, const std::string& path);
bool ReadReferencePath(const Json& j, LoadContext& c, const std::string& path, std::string& objectPath);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, LoadContext& c, const std::string& p) {
    if (j.is_boolean()) out = j.get<bool>(); else detail::ExpectKind(false, "true or false", j, c, p);
  }
};

/// An integer field takes a whole number that its type can hold (3e9 is refused in a
/// 32-bit field instead of wrapping round).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, LoadContext& c, const std::string& p) {
    if (!j.is_number()) return detail::ExpectKind(false, "an integer", j, c, p);
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (j.is_number_unsigned()) {
      const auto v = j.get<unsigned long long>();
      if (static_cast<double>(v) > hi) return detail::OutOfRange(j, lo, hi, c, p);
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<long long>();
      if (static_cast<double>(v) < lo || static_cast<double>(v) > hi) return detail::OutOfRange(j, lo, hi, c, p);
      out = static_cast<T>(v);
    } else {
      const double v = j.get<double>();
      if (!std::isfinite(v) || v != std::floor(v)) return detail::ExpectKind(false, "an integer", j, c, p);
      if (v < lo || v > hi) return detail::OutOfRange(j, lo, hi, c, p);
      out = static_cast<T>(v);
    }
  }
};

/// A number field takes a finite value that its type can hold (1e39 would be an
/// infinite float).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, LoadContext& c, const std::string& p) {
    if (!j.is_number()) return detail::ExpectKind(false, "a number", j, c, p);
    const double v = j.get<double>();
    const double max = static_cast<double>(std::numeric_limits<T>::max());
    if (!std::isfinite(v) || v > max || v < -max) return detail::OutOfRange(j, -max, max, c, p);
    out = static_cast<T>(v);
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& out, LoadContext& c, const std::string& p) {
    if (j.is_string()) out = j.get<std::string>(); else detail::ExpectKind(false, "a string", j, c, p);
  }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& j, Vec2& out, LoadContext& c, const std::string& p);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const Json& j, Vec3& out, LoadContext& c, const std::string& p);
};
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& out, LoadContext& c, const std::string& p);
};
template <>
struct FieldCodec<TemplateRef> {
  static void Read(const Json& j, TemplateRef& out, LoadContext& c, const std::string& p);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
  static void Read(const Json& j, E& out, LoadContext& c, const std::string& p) {
    const auto& names = EnumNamesOf(E{});
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) { out = static_cast<E>(i); return; }
      std::string list;
      for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
      c.Error(p, "unknown value \"" + j.get<std::string>() + "\" (one of: " + list + ")");
    } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
               j.get<long long>() < static_cast<long long>(names.size())) {
      out = static_cast<E>(j.get<long long>());
    } else {
      detail::ExpectKind(false, "a value name", j, c, p);
    }
  }
};

/// The most entries a list field holds: far beyond any level, and few enough that the
/// references and checks of a list stay quick.
inline constexpr size_t kMaxListEntries = 10000;

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, LoadContext& c, const std::string& p) {
    if (!j.is_array()) return detail::ExpectKind(false, "an array", j, c, p);
    if (j.size() > kMaxListEntries)
      return c.Error(p, "a list of " + std::to_string(j.size()) + " entries; a list field holds at most " +
                            std::to_string(kMaxListEntries));
    // References queued for the old elements would write into storage about to be freed.
    if (!out.empty()) c.ForgetReferencesWithin(out.data(), out.data() + out.size());
    out.clear();
    // Sized once before reading: queued references point at the elements.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], c, p + "/" + std::to_string(i));
  }
};

/// A reference to an object; in content {"ref": "Path/To/Object"} or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const Json& j, Ref<GameObject>& out, LoadContext& c, const std::string& p) {
    std::string path;
    out = nullptr;
    c.ForgetReferencesTo(&out);
    if (!detail::ReadReferencePath(j, c, p, path)) return;
    c.Reference(
        p, path,
        [&out](GameObject* target) {
          out = target;
          return std::string();
        },
        &out);
  }
};

/// A reference to a component: the object at the path must carry one of type T.
template <class T>
  requires(std::is_base_of_v<Component, T> || std::is_same_v<T, Transform>)
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, LoadContext& c, const std::string& p) {
    std::string path;
    out = nullptr;
    c.ForgetReferencesTo(&out);
    if (!detail::ReadReferencePath(j, c, p, path)) return;
    c.Reference(p, path, [&out](GameObject* target) -> std::string {
      if constexpr (std::is_same_v<T, Transform>) {
        out = &target->transform();
      } else {
        T* component = target->GetComponent<T>();
        if (!component) return "object \"" + target->name + "\" has no component of the referenced type";
        out = component;
      }
      return {};
    }, &out);
  }
};

/// Plain data structs with a StructFields description: a JSON object of their fields.
template <class T>
struct FieldCodec<T, std::void_t<decltype(StructFields<T>::Describe)>> {
  static const FieldTable<T>& Table() {
    static const FieldTable<T> table = [] {
      FieldTable<T> t;
      StructFields<T>::Describe(t);
      return t;
    }();
    return table;
  }
  static void Read(const Json& j, T& out, LoadContext& c, const std::string& p) {
    if (!j.is_object()) return detail::ExpectKind(false, "an object", j, c, p);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto* field = Table().Find(it.key());
      if (!field) { c.Error(p + "/" + it.key(), "unknown field"); continue; }
      field->read(out, it.value(), c, p + "/" + it.key());
    }
  }
};

}  // namespace vornik
