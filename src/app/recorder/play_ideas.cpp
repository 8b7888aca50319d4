/*
 * Converts between the game's set of introduced ideas, held as bits, and the words of a script's
 * "ideas" line.
 */
#include "app/recorder/play_ideas.h"

#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/idea.h"
#include "platform/headless/input_script.h"

namespace vornik {

std::string IdeasLineOfGame() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return {};
  return "ideas " + IdeaWords(gm->GameDataManager->IdeasSeenThisRun()) + "\n";
}

void IntroduceIdeasOf(const InputScript& script) {
  if (!script.ideas()) return;
  std::string unknown;
  const std::optional<int> bits = IdeaBitsNamed(*script.ideas(), unknown);
  // Thrown before SetIdeasSeenThisRun, so a misspelt word leaves the game's introduced ideas
  // unchanged.
  if (!bits) throw InputScriptError(script.ideasPlace() + ": \"" + unknown + "\" is no idea (" + IdeaWordList() + ")");
  SetIdeasSeenThisRun(*bits);
}

}  // namespace vornik
