/*
 * Registers LevelButton's fields by name so that a scene or template can set them; the component
 * has no behaviour of its own.
 */
#include "ui/level_button.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(LevelButton, VORNIK_FIELD(buildIndex), VORNIK_FIELD(levelId), VORNIK_FIELD(isLocked),
                 VORNIK_FIELD(image), VORNIK_FIELD(levelText), VORNIK_FIELD(stars), VORNIK_FIELD(starSlots));

}  // namespace vornik
