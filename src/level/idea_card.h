#pragma once
// The card that introduces a new idea (glass, the TNT box, the hinged boom, …) when a
// level first brings it: a picture of the thing made of the game's own sprites and one
// line in the player's language. The level shows it after its entry and holds the
// player's turn until a tap closes it; that tap is spent on the card, so it never
// fires the creature. Each picture is a child of the card, shown alone.
#include "core/idea.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vornik {

class Text;

class IdeaCard : public Component {
 public:
  /// The one-line explanation.
  Ref<Text> line;
  /// The picture of each idea.
  Ref<GameObject> glass;
  Ref<GameObject> stone;
  Ref<GameObject> tnt;
  Ref<GameObject> fireworks;
  Ref<GameObject> boom;
  Ref<GameObject> bridge;
  Ref<GameObject> hotAir;

  /// Shows the card of `idea` (its picture and its line) and traces
  /// {"event":"idea","name":"…"}.
  void Show(Idea idea);
  /// The card is up and waits for its tap.
  bool IsUp() const { return gameObject().activeSelf(); }
  Idea shown() const { return shown_; }

  /// Closes the card (a sharp sound does, for a player who plays by voice).
  void Close();
  /// A touch that goes down while the card is up and is lifted again closes it; a
  /// finger already down when the card came up does not.
  void Update() override;

 private:
  Ref<GameObject>& PictureOf(Idea idea);
  Idea shown_ = Idea::None;
  bool pressed_ = false;
};

}  // namespace vornik
