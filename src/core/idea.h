#pragma once
// The ideas a level of the season can introduce to the player: a new material, an
// explosive box, a mechanism. A level's scene names the idea it introduces; the level
// shows the idea's card once per player and stores that it did.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/enum_names.h"

namespace vornik {

// The values are stored (as bits of the "ideasSeen" preference): add new ideas at the
// end and never renumber.
VORNIK_ENUM(Idea, None, Glass, Stone, Tnt, Fireworks, Boom, Bridge, HotAir)

/// Every idea but None, in order.
inline constexpr Idea kIdeas[] = {Idea::Glass, Idea::Stone, Idea::Tnt, Idea::Fireworks,
                                  Idea::Boom,  Idea::Bridge, Idea::HotAir};

/// The idea's bit in the "ideasSeen" preference; 0 for None.
inline int IdeaBit(Idea idea) { return idea == Idea::None ? 0 : 1 << static_cast<int>(idea); }
/// Every idea's bit.
int AllIdeasBits();

/// The idea's name in traces and play scripts: "glass", "tnt", "hotair".
std::string IdeaName(Idea idea);
/// The idea of a trace name; nullopt for any other word (None has no name).
std::optional<Idea> IdeaNamed(std::string_view name);

/// The ideas a play script's "ideas" line names: "all", "none" or idea names. A word
/// that names none of these goes to `unknown`, and the result is nullopt.
std::optional<int> IdeaBitsNamed(const std::vector<std::string>& words, std::string& unknown);
/// The words of an "ideas" line for `bits`: "all", "none" or the names in order.
std::string IdeaWords(int bits);
/// The words IdeaBitsNamed knows, for messages: "all, none, glass, …".
std::string IdeaWordList();

/// The language key of the idea's one-line explanation ("IDEA_TNT_TEXT").
std::string IdeaTextKey(Idea idea);

}  // namespace vornik
