/*
 * Writes the level's count of shots into a label, touching the text only when the count has
 * changed.
 */
#include "level/shots_left_text.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"

namespace vornik {

VORNIK_COMPONENT(ShotsLeftText, VORNIK_FIELD(figure).Required(), VORNIK_NEEDS_TAGGED("LevelManager", LevelManager));

void ShotsLeftText::Awake() { levelManager = FindWithTag("LevelManager")->GetComponent<LevelManager>(); }

void ShotsLeftText::Show() {
  const int left = levelManager->ShotsLeft();
  // ShotsLeft never returns the initial -1, so the first call writes the figure even when it is 0.
  if (left == shown_) return;
  shown_ = left;
  figure->text = std::to_string(left);
}

}  // namespace vornik
