#pragma once
// The progress records as content fields, so that the first scene authors the level
// catalogue: {"coins": 0, "seasons": [{"seasonName": "…", "levels": [{"buildIndex": 2, …}]}]}.
#include "core/progress/game_data.h"
#include "engine/scene/component_registry.h"

// Each level must be playable (its scene exists) and its values within what the results can show.
VORNIK_STRUCT(vornik::Level, VORNIK_FIELD(buildIndex).BuildIndex(), VORNIK_FIELD(isLocked),
              VORNIK_FIELD(scoreMax).Range(0, 1e9), VORNIK_FIELD(score).Range(0, 1e9),
              VORNIK_FIELD(starCount).Range(0, 3));
VORNIK_STRUCT(vornik::Season, VORNIK_FIELD(seasonName), VORNIK_FIELD(levels));
VORNIK_STRUCT(vornik::GameData, VORNIK_FIELD(coins).Range(0, 1e12), VORNIK_FIELD(marshmellows).Range(0, 1e12),
              VORNIK_FIELD(seasons));
