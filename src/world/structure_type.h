#pragma once
#include "engine/scene/enum_names.h"

namespace vornik {

/// Material of a breakable piece (stored as 32-bit integers, in this order).
VORNIK_ENUM(StructureType, Enemies, Wood, Stone, Glass)

}  // namespace vornik
