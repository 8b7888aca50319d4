/*
 * Keeps one card up at a time and turns touches on its own input into a close. Show either queues
 * a card or takes the fingers from the game; Update then adds to the time shown, reports the end
 * of the countdown and follows one finger on the close button. Close puts up the next queued card
 * before it calls the old card's handler.
 */
#include "platform/headless/card_overlay.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vornik {

Color ParseHexColour(const std::string& s, Color fallback) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return fallback;
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

bool CardOverlay::OverClose(Vec2 p) { return Vec2::Distance(p, kCloseCentre) <= kCloseRadius * 1.25f; }

void CardOverlay::Show(CardContent card, std::function<void()> closed, Input& game) {
  if (showing_) {
    waiting_.push_back({std::move(card), std::move(closed)});
    return;
  }
  game.CancelAll();
  input_.CancelAll();
  input_.Poll();
  // What the player does to the card is a part of the play, seen by whoever watches
  // the game's input (a recorder); the card's own cancels are not.
  game_ = &game;
  input_.SetObserver(game.observer());
  showing_ = true;
  card_ = std::move(card);
  closed_ = std::move(closed);
  closeFinger_ = -1;
  shownFor_ = 0;
  watchedCalled_ = false;
}

int CardOverlay::SecondsLeft() const {
  const double left = card_.countdown - shownFor_;
  // The 1e-9 absorbs summing error: 3.0000000001 seconds left gives 3, not 4, while 0.8 gives 1.
  return left > 1e-9 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
}

void CardOverlay::TapClose() {
  if (!showing_ || keyPressed_ || keyHeld_) return;
  input_.PointerDown(kKeyFinger, kCloseCentre);
  keyPressed_ = true;
}

void CardOverlay::Update(double frameSeconds) {
  // The key's press is read by one Update and released before the next one reads.
  if (keyHeld_) {
    input_.PointerUp(kKeyFinger);
    keyHeld_ = false;
  }
  // A key tap spans two updates: this one polls the press, the next lifts the finger and sees it
  // end.
  keyHeld_ = keyPressed_;
  keyPressed_ = false;
  input_.Poll();
  if (!showing_) return;
  shownFor_ += frameSeconds;
  if (!watchedCalled_ && SecondsLeft() == 0) {
    watchedCalled_ = true;
    if (card_.watched) card_.watched();
  }
  for (const Touch& t : input_.touches()) {
    if (t.phase == TouchPhase::Began && closeFinger_ < 0 && OverClose(t.position)) closeFinger_ = t.fingerId;
    // Only the finger that went down on the button can close the card; one sliding onto it is
    // ignored.
    if (t.fingerId != closeFinger_) continue;
    if (t.phase == TouchPhase::Canceled) closeFinger_ = -1;
    if (t.phase == TouchPhase::Ended) {
      closeFinger_ = -1;
      if (OverClose(t.position)) {
        Close();
        return;
      }
    }
  }
}

void CardOverlay::Close() {
  if (!showing_) return;
  showing_ = false;
  closeFinger_ = -1;
  keyPressed_ = keyHeld_ = false;
  input_.SetObserver({});
  input_.CancelAll();
  auto closed = std::move(closed_);
  closed_ = nullptr;
  if (!waiting_.empty()) {
    Queued next = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    showing_ = true;
    input_.SetObserver(game_->observer());
    card_ = std::move(next.card);
    closed_ = std::move(next.closed);
    shownFor_ = 0;
    watchedCalled_ = false;
  }
  // Runs last and from a local, because closed_ may already hold the next card's handler; a Show
  // from inside it then queues behind that card.
  if (closed) closed();
}

}  // namespace vornik
