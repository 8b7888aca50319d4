#pragma once
// The rating prompt: its texts in the loaded language, and the store link that, once
// followed, keeps the prompt from being offered again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class RateMe : public Component {
 public:
  Ref<Text> rateme_header;
  Ref<Text> rateme_text;
  Ref<Text> rateme_link;
  /// The game's page in the application store, set in the scene.
  std::string feedbackURL;

  void OnEnable() override { FillTranslationFields(); }
  void FillTranslationFields();

  /// Marks the rating done (rateCompleted = 1, in memory only: the next preference
  /// write of any kind stores it), opens the store page and closes the prompt.
  void OpenFeedbackURL();
  void Generic_CloseDialog(GameObject& dialogToClose);
};

}  // namespace vornik
