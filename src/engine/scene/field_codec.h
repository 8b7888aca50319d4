#pragma once
// How each kind of field value is read from a content file. Every reader checks the
// JSON type and reports a wrong one with the file and JSON path; references to objects
// and components are resolved after the whole file has been built.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/load_context.h"
#include "engine/scene/template_library.h"

namespace vornik {

using Json = nlohmann::json;

/// "a string", "a number", … for error messages.
std::string JsonKindName(const Json& j);

template <class T, class Enable = void>
struct FieldCodec;  // no reader: the field's type is not supported in content files

/// Describes the fields of a plain data struct (records nested in components):
///   template <> struct StructFields<Level> { static void Describe(FieldTable<Level>&); };
template <class T>
struct StructFields;

/// The one table of fields a component class or struct declares.
template <class T>
class FieldTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(T&, const Json&, LoadContext&, const std::string&)> read;
  };

  template <class M, class Owner>
    requires std::is_base_of_v<Owner, T>
  FieldTable& Add(std::string name, M Owner::*member) {
    entries_.push_back({std::move(name), [member](T& obj, const Json& j, LoadContext& c, const std::string& p) {
                          FieldCodec<M>::Read(j, static_cast<Owner&>(obj).*member, c, p);
                        }});
    return *this;
  }
  /// Includes every field of a base class's table.
  template <class Base>
  FieldTable& Inherit(const FieldTable<Base>& base) {
    for (auto& e : base.entries())
      entries_.push_back({e.name, [read = e.read](T& obj, const Json& j, LoadContext& c, const std::string& p) {
                            read(static_cast<Base&>(obj), j, c, p);
                          }});
    return *this;
  }
  const Entry* Find(const std::string& name) const {
    for (auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

namespace detail {
void ExpectKind(bool ok, const char* expected, const Json& j, LoadContext& c, const std::string& path);
/// Queues resolution of {"ref": "Path/To/Object"}; null means none. Returns false
/// after reporting a malformed value.
bool ReadReferencePath(const Json& j, LoadContext& c, const std::string& path, std::string& objectPath);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& out, LoadContext& c, const std::string& p) {
    if (j.is_boolean()) out = j.get<bool>(); else detail::ExpectKind(false, "true or false", j, c, p);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& out, LoadContext& c, const std::string& p) {
    if (j.is_number_integer()) {
      out = j.get<T>();
    } else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
      out = static_cast<T>(j.get<double>());
    } else {
      detail::ExpectKind(false, "an integer", j, c, p);
    }
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& out, LoadContext& c, const std::string& p) {
    if (j.is_number()) out = j.get<T>(); else detail::ExpectKind(false, "a number", j, c, p);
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

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, LoadContext& c, const std::string& p) {
    if (!j.is_array()) return detail::ExpectKind(false, "an array", j, c, p);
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
    if (!detail::ReadReferencePath(j, c, p, path)) return;
    c.Reference(p, path, [&out](GameObject* target) {
      out = target;
      return std::string();
    });
  }
};

/// A reference to a component: the object at the path must carry one of type T.
template <class T>
  requires(std::is_base_of_v<Component, T> || std::is_same_v<T, Transform>)
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& out, LoadContext& c, const std::string& p) {
    std::string path;
    out = nullptr;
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
    });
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
