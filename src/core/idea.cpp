/*
 * Converts between ideas, their lower-case names and the bit set kept in the preferences.
 * Everything is derived from kIdeas and the enum's own names, so parsing, printing and language
 * keys stay in step when an idea is added there.
 */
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

std::optional<int> IdeaBitsNamed(const std::vector<std::string>& words, std::string& unknown) {
  int bits = 0;
  for (const std::string& word : words) {
    // "none" adds no bit and cancels nothing: "none glass" gives 2, the bit of Glass, and an empty
    // list gives 0.
    if (word == "all") bits |= AllIdeasBits();
    else if (word == "none") continue;
    else if (auto idea = IdeaNamed(word)) bits |= IdeaBit(*idea);
    else {
      unknown = word;
      return std::nullopt;
    }
  }
  return bits;
}

std::string IdeaWords(int bits) {
  // Bits of no known idea are dropped first, so 256 alone prints "none" and 254 or 255 prints
  // "all".
  bits &= AllIdeasBits();
  if (bits == AllIdeasBits()) return "all";
  if (bits == 0) return "none";
  std::string out;
  for (Idea idea : kIdeas)
    if (bits & IdeaBit(idea)) out += (out.empty() ? "" : " ") + IdeaName(idea);
  return out;
}

std::string IdeaWordList() {
  std::string out = "all, none";
  for (Idea idea : kIdeas) out += ", " + IdeaName(idea);
  return out;
}

std::string IdeaTextKey(Idea idea) {
  std::string key = IdeaName(idea);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "IDEA_" + key + "_TEXT";
}

}  // namespace vornik
