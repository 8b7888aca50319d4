/*
 * Splits an enumerator list at its commas, dropping spaces, tabs and newlines, and keeps the names
 * in declaration order.
 */
#include "engine/scene/enum_names.h"

namespace vornik::detail {

std::vector<std::string> SplitEnumNames(std::string_view list) {
  std::vector<std::string> names;
  std::string current;
  for (char ch : list) {
    if (ch == ',') {
      names.push_back(current);
      current.clear();
    } else if (ch != ' ' && ch != '\t' && ch != '\n') {
      current += ch;
    }
  }
  // The last name has no comma after it; a trailing comma adds no empty name.
  if (!current.empty()) names.push_back(current);
  return names;
}

}  // namespace vornik::detail
