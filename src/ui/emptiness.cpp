/*
 * Registers the fieldless Emptiness component so that scenes can carry it.
 */
#include "ui/emptiness.h"

#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(Emptiness);

}  // namespace vornik
