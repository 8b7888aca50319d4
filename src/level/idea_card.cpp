/*
 * Show sets up the picture and line before activating the card, and Close deactivates it. Between
 * them, pressed_ carries a tap from its press to its release.
 */
#include "level/idea_card.h"

#include "core/locale/loaded_texts.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"

namespace vornik {

VORNIK_COMPONENT(IdeaCard, VORNIK_FIELD(line).Required(), VORNIK_FIELD(glass).Required(), VORNIK_FIELD(stone).Required(),
                 VORNIK_FIELD(tnt).Required(), VORNIK_FIELD(fireworks).Required(), VORNIK_FIELD(boom).Required(),
                 VORNIK_FIELD(bridge).Required(), VORNIK_FIELD(hotAir).Required(), VORNIK_NEEDS(GameManager));

Ref<GameObject>& IdeaCard::PictureOf(Idea idea) {
  switch (idea) {
    case Idea::Glass: return glass;
    case Idea::Stone: return stone;
    case Idea::Tnt: return tnt;
    case Idea::Fireworks: return fireworks;
    case Idea::Boom: return boom;
    case Idea::Bridge: return bridge;
    case Idea::HotAir:
    case Idea::None: break;
  }
  return hotAir;
}

void IdeaCard::Show(Idea idea) {
  if (idea == Idea::None) return;
  // Every picture is set, so the one left from an earlier card goes off.
  for (Idea other : kIdeas) PictureOf(other)->SetActive(other == idea);
  line->text = LoadedTexts().Text(IdeaTextKey(idea));
  shown_ = idea;
  // A press left over from an earlier showing must not let a bare release close this one.
  pressed_ = false;
  gameObject().SetActive(true);
  engine().trace.Emit("idea", {{"name", IdeaName(idea)}});
}

void IdeaCard::Close() {
  pressed_ = false;
  gameObject().SetActive(false);
}

void IdeaCard::Update() {
  const Input& in = input();
  if (in.GetPointerDown()) pressed_ = true;
  // The press is checked first, so a tap that starts and ends within one frame still closes the
  // card.
  if (pressed_ && in.GetPointerUp()) Close();
}

}  // namespace vornik
