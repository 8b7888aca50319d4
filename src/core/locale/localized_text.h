#pragma once
// A label whose text follows the loaded language: placed beside a Text, it writes the
// text of its key into it each time the label's object becomes active, so that every
// button and header of a panel reads in the player's language.
#include "core/locale/language_template.h"
#include "engine/core/component.h"

namespace vornik {

class LocalizedText : public Component {
 public:
  /// The text shown; checked against the language files when the scene loads.
  TextKey key;

  void OnEnable() override { Fill(); }
  /// Writes the loaded language's text of `key` into the Text of this object. Before
  /// any language is loaded (a scene loaded without the game core) the label keeps
  /// what it holds.
  void Fill();
};

}  // namespace vornik
