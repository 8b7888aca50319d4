#pragma once
// A full-screen card over the running game: how every runner shows the house cards of
// the offline advertising SDK (a window and a screenshot draw it, headless it is
// unseen but acts the same). While a card is up it takes every touch (the game sees
// its fingers cancelled when the card appears and nothing more until it closes) and
// the game runs on beneath it, as it would under a phone's interstitial. A press and
// release on the close button (the Escape key in a window taps it) closes it and
// calls its handler. A card with a countdown (a rewarded one) counts its seconds of
// real time down in the close button; once they have run out it calls its watched
// handler and shows the cross. Closed before that, it was not watched.
// Positions are game screen pixels (1920×1080, origin bottom left).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/vector.h"

namespace vornik {

struct CardContent {
  std::string title;
  std::string text;
  Color colour{0.18f, 0.42f, 0.31f, 1};
  /// The small mark in the corner that says this is an advertisement, in the player's
  /// language; none: no mark.
  std::string badge{};
  /// Seconds of real time the card must stay up to count as watched; 0: at once.
  double countdown = 0;
  /// Called once when the countdown has run out, while the card is still up.
  std::function<void()> watched{};
  /// The line under the words while the countdown runs (followed by the seconds
  /// left) and once it has run out.
  std::string countdownText{};
  std::string watchedText{};
};

/// "#rrggbb" (or "#rrggbbaa") as a colour; `fallback` for anything else.
Color ParseHexColour(const std::string& text, Color fallback);

class CardOverlay {
 public:
  /// The shower the runner hands to whoever has cards to show.
  using ShowCard = std::function<void(const CardContent& card, std::function<void()> closed)>;

  /// Shows a card (a second one while one is up waits behind it). `game` is the
  /// game's input, whose fingers are cancelled.
  void Show(CardContent card, std::function<void()> closed, Input& game);
  bool showing() const { return showing_; }
  const CardContent& card() const { return card_; }

  /// The input the front-end feeds while a card is up.
  Input& input() { return input_; }
  /// Once per frame while showing, with the frame's length in seconds of real time:
  /// reads this frame's touches of input() (a press released over the close button
  /// closes the card) and counts the countdown down.
  void Update(double frameSeconds);
  /// Whole seconds left of the card's countdown, rounded up; 0 once it has run out.
  int SecondsLeft() const;
  /// Closes the card now and calls its handler.
  void Close();
  /// The Escape key: a tap on the close button by finger kKeyFinger, pressed now and
  /// released at the next Update, so that the card closes the frame after and a
  /// recorder of the play sees the tap that a replay needs.
  void TapClose();
  static constexpr int kKeyFinger = 999;

  /// The close button: its centre and radius.
  static constexpr Vec2 kCloseCentre{1920 - 96, 1080 - 96};
  static constexpr float kCloseRadius = 56;
  static bool OverClose(Vec2 p);
  /// Whether a finger holds the close button now (its pressed look).
  bool closePressed() const { return closeFinger_ >= 0; }

 private:
  struct Queued {
    CardContent card;
    std::function<void()> closed;
  };
  bool showing_ = false;
  CardContent card_;
  std::function<void()> closed_;
  std::vector<Queued> waiting_;
  Input input_;
  Input* game_ = nullptr;
  int closeFinger_ = -1;
  double shownFor_ = 0;      // seconds of real time the current card has been up
  bool watchedCalled_ = false;
  bool keyPressed_ = false;  // kKeyFinger went down since the last Update
  bool keyHeld_ = false;     // and the last Update read it
};

}  // namespace vornik
