#pragma once
// A placeholder component: it has no fields and does nothing, so that a scene can keep
// an object that carries it.
#include "engine/core/component.h"

namespace vornik {

class Emptiness : public Component {};

}  // namespace vornik
