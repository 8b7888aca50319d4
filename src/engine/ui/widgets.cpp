// Registration of the plain widget components (their behaviour lives in their headers
// and in the UI's layout and pointer handling).
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(RectTransform, VORNIK_FIELD(anchorMin), VORNIK_FIELD(anchorMax), VORNIK_FIELD(pivot),
                 VORNIK_FIELD(anchoredPosition), VORNIK_FIELD(sizeDelta));
VORNIK_COMPONENT(Image, VORNIK_FIELD(color), VORNIK_FIELD(raycastTarget), VORNIK_FIELD(sprite), VORNIK_FIELD(imageType),
                 VORNIK_FIELD(preserveAspect), VORNIK_FIELD(fillAmount));
VORNIK_COMPONENT(Text, VORNIK_FIELD(color), VORNIK_FIELD(raycastTarget), VORNIK_FIELD(text), VORNIK_FIELD(font),
                 VORNIK_FIELD(fontSize), VORNIK_FIELD(alignment), VORNIK_FIELD(wrap), VORNIK_FIELD(outlineColor),
                 VORNIK_FIELD(outlineWidth), VORNIK_FIELD(shadow), VORNIK_FIELD(shadowColor));

}  // namespace vornik
