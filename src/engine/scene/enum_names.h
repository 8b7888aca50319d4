#pragma once
// Enumerations whose value names are known at run time, for content files and traces:
//   VORNIK_ENUM(GameState, Setup, CamFocus, Awaiting)
// declares `enum class GameState { Setup, CamFocus, Awaiting }` and makes
// EnumName(GameState::Awaiting) == "Awaiting".
#include <string>
#include <string_view>
#include <vector>

namespace vornik::detail {
std::vector<std::string> SplitEnumNames(std::string_view list);
}

#define VORNIK_ENUM(Name, ...)                                                        \
  enum class Name { __VA_ARGS__ };                                                    \
  inline const std::vector<std::string>& EnumNamesOf(Name) {                          \
    static const std::vector<std::string> names = ::vornik::detail::SplitEnumNames(#__VA_ARGS__); \
    return names;                                                                     \
  }

namespace vornik {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNamesOf(e); };

template <NamedEnum E>
const std::string& EnumName(E value) {
  static const std::string unknown = "?";
  const auto& names = EnumNamesOf(E{});
  auto i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : unknown;
}

}  // namespace vornik
