#pragma once
// A piece that reaches up into the level it is played in.
#include "engine/core/component.h"
#include "level/level_manager.h"
#include "world/other_piece.h"
