#pragma once
// What both tutorials share: the shot top-up that keeps a learner from running out of
// shots, the close at the level's end, and the trace line of each stage.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/vector.h"
#include "engine/scene/template_library.h"

namespace vornik {

class Engine;
class LevelManager;

/// The shot top-up: every frame, while the level is not at its end screen, a list of
/// exactly one marker gets one more, a copy of `aShot` at `position` (the tutorials'
/// default is (-5.39, -2.05, 0); a scene sets the place beside its own marker row) with
/// the template's own rotation, appended last so that it is the next marker to go. Two or more markers, or none, get nothing. Ends for good once the
/// level reaches EndScreen.
Sequence ShotTopUp(Ref<LevelManager> level, TemplateRef aShot, Vec3 position);

/// Waits, frame by frame, until the level reaches its end screen (a shot that won, or
/// a lost level), then calls `close` once and ends.
Sequence AtLevelEnd(Ref<LevelManager> level, std::function<void()> close);

/// What a tutorial does when the level ends under it: every child of the tutorial's
/// own object (its texts, hints, masks, arrows and strip) is hidden, so that the result
/// panel is never covered, and every object of `toEnable` is shown, so that the
/// controls it held back (the pause button, the score) are there after the level.
void CloseAtLevelEnd(GameObject& tutorial, const std::vector<Ref<GameObject>>& toEnable);

/// {"event":"tutorial","tutorial":tutorial,"stage":stage}.
void TraceTutorialStage(Engine& engine, const char* tutorial, const std::string& stage);

}  // namespace vornik
