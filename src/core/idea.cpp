#include "core/idea.h"

#include <cctype>

namespace vornik {

int AllIdeasBits() {
  int bits = 0;
  for (Idea idea : kIdeas) bits |= IdeaBit(idea);
  return bits;
}

std::string IdeaName(Idea idea) {
  if (idea == Idea::None) return {};
  std::string name = EnumName(idea);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::optional<Idea> IdeaNamed(std::string_view name) {
  for (Idea idea : kIdeas)
    if (IdeaName(idea) == name) return idea;
  return std::nullopt;
}

std::string IdeaTextKey(Idea idea) {
  std::string key = IdeaName(idea);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "IDEA_" + key + "_TEXT";
}

}  // namespace vornik
