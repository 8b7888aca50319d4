#pragma once
// The progress records as content fields, so that the first scene authors the level
// catalogue: {"coins": 0, "seasons": [{"seasonName": "…", "levels": [{"buildIndex": 2, …}]}]}.
#include "core/progress/game_data.h"
#include "engine/scene/component_registry.h"

VORNIK_STRUCT(vornik::Level, VORNIK_FIELD(buildIndex), VORNIK_FIELD(isLocked), VORNIK_FIELD(scoreMax),
              VORNIK_FIELD(score), VORNIK_FIELD(starCount));
VORNIK_STRUCT(vornik::Season, VORNIK_FIELD(seasonName), VORNIK_FIELD(levels));
VORNIK_STRUCT(vornik::GameData, VORNIK_FIELD(coins), VORNIK_FIELD(marshmellows), VORNIK_FIELD(seasons));
