/*
 * Fills the rating prompt's three labels and handles its two ways out: following the link, which
 * records the rating as done, and plain closing, which does not.
 */
#include "ui/rate_me.h"

#include "core/game_data_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/handler_registry.h"
#include "engine/ui/text.h"
#include "core/locale/loaded_texts.h"

namespace vornik {

VORNIK_COMPONENT(RateMe, VORNIK_FIELD(rateme_header).Required(), VORNIK_FIELD(rateme_text).Required(), VORNIK_FIELD(rateme_link).Required(),
                 VORNIK_FIELD(feedbackURL),
                 VORNIK_NEEDS(GameManager));
VORNIK_HANDLERS(RateMe, VORNIK_HANDLER(OpenFeedbackURL), VORNIK_HANDLER_ARG(Generic_CloseDialog, GameObject));

void RateMe::FillTranslationFields() {
  const LanguageTemplate& texts = LoadedTexts();
  rateme_header->text = texts.RATEME_HEADER;
  rateme_text->text = texts.RATEME_TEXT;
  rateme_link->text = texts.RATEME_LINK;
}

void RateMe::OpenFeedbackURL() {
  // Only the field in memory changes here; no SavePrefs call follows.
  GameManager::Instance()->GameDataManager->rateCompleted = 1;
  engine().application.OpenURL(feedbackURL);
  gameObject().SetActive(false);
}

// Hides whichever object the button passes and leaves rateCompleted alone, so dismissing the
// prompt does not count as rating.
void RateMe::Generic_CloseDialog(GameObject& dialogToClose) { dialogToClose.SetActive(false); }

}  // namespace vornik
