#pragma once
#include "engine/scene/enum_names.h"

namespace vornik {

/// The states of a level (stored as 32-bit integers, in this order).
VORNIK_ENUM(GameState, Paused, Setup, CamFocus, Awaiting, Charged, Aired, StuffHappening, EndScreen)

}  // namespace vornik
