#pragma once
// What both tutorials share: the shot top-up that keeps a learner from running out of
// shots, and the trace line of each stage.
#include <string>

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

/// {"event":"tutorial","tutorial":tutorial,"stage":stage}.
void TraceTutorialStage(Engine& engine, const char* tutorial, const std::string& stage);

}  // namespace vornik
