#pragma once
// The "ideas" line of a play script: which of the game's new ideas had been introduced
// to the player when the play began. A recording writes the line; a replay hands it to
// the game before the first frame, so that the same idea cards show (and take the same
// taps) on any profile.
#include <optional>
#include <string>

namespace vornik {

class InputScript;

/// The line for the launched game's start ("ideas glass tnt\n"); empty without a game core.
std::string IdeasLineOfGame();

/// Makes the launched game (before its first frame) treat the ideas of the script's
/// line as the introduced ones; a script without the line leaves the player's own.
/// Throws InputScriptError naming the script's line for a word that names no idea.
void IntroduceIdeasOf(const InputScript& script);

}  // namespace vornik
