#pragma once
// A lower engine part reaching a higher one, and the game.
#include <vector>
#include "nlohmann/json.hpp"
#include "engine/core/vector.h"
#include "engine/anim/animator.h"
#include "core/game_manager.h"
