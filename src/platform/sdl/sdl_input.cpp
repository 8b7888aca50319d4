/*
 * Translates SDL events into pointer calls on the current sink, which is the game's input until
 * SetSink changes it. Handle passes mouse and touch events on at once, but only collects wheel
 * movement; BeginFrame then plays that movement as two virtual fingers, one step per frame. The
 * two share the pinch state and the clock now_, which BeginFrame sets and Handle uses to stamp
 * wheel events.
 */
#include "platform/sdl/sdl_input.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace vornik {

namespace {
// Real touches get ids 1 to 999 and the mouse has 0, so the wheel's fingers cannot collide with
// either.
constexpr int kPinchA = 1000, kPinchB = 1001;
constexpr float kPinchStart = 300;      // pixels between the two wheel fingers
constexpr float kPinchPerNotch = 40;    // pixels per wheel notch
constexpr double kPinchIdleSeconds = 0.3;
}  // namespace

SdlInput::SdlInput(Engine& engine) : engine_(engine), sink_(&engine.input) {}

Vec2 SdlInput::TouchToGame(float nx, float ny) const {
  // Touch positions are fractions of the window.
  return ToGame(nx * static_cast<float>(windowW_), ny * static_cast<float>(windowH_));
}

KeyRequest SdlInput::Handle(const SDL_Event& e) {
  Input& in = *sink_;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events; without this test one tap would press both
      // finger 0 and a touch finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      in.PointerDown(0, ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (mouseDown_) in.PointerMove(0, ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press was seen and not cancelled by a loss of focus. The move
      // before it makes the pointer lift at its final position.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      in.PointerMove(0, ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      in.PointerUp(0);
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // The centre is fixed by the first notch of a pinch; later ones only add to pendingWheel_,
      // even if the cursor has moved.
      if (!pinching_) {
        pinching_ = true;
        pinchStarted_ = false;
        pinchCentre_ = ToGame(static_cast<float>(mx), static_cast<float>(my));
        pinchDistance_ = kPinchStart;
      }
      pendingWheel_ += e.wheel.preciseY;
      lastWheel_ = now_;
      break;
    }
    case SDL_FINGERDOWN: {
      int id = nextFinger_++;
      if (nextFinger_ >= kPinchA) nextFinger_ = 1;
      fingers_[e.tfinger.fingerId] = id;
      in.PointerDown(id, TouchToGame(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
        in.PointerMove(it->second, TouchToGame(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        in.PointerMove(it->second, TouchToGame(e.tfinger.x, e.tfinger.y));
        in.PointerUp(it->second);
        fingers_.erase(it);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        if (sink_ == &engine_.input) UiSystem::Of(engine_).PressEscapeButton();
        return KeyRequest::Escape;
      }
      if (e.key.keysym.sym == SDLK_F11) return KeyRequest::ToggleFullscreen;
      if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) return KeyRequest::ToggleFullscreen;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Held state is forgotten along with the cancelled pointers, so a late button or finger
        // release finds nothing to lift.
        mouseDown_ = false;
        fingers_.clear();
        pinching_ = false;
        in.CancelAll();
      }
      break;
    default: break;
  }
  return KeyRequest::None;
}

void SdlInput::BeginFrame(double realTime) {
  now_ = realTime;
  if (!pinching_) return;
  Input& in = *sink_;
  auto place = [&] {
    Vec2 half{pinchDistance_ / 2, 0};
    return std::pair{pinchCentre_ - half, pinchCentre_ + half};
  };
  if (!pinchStarted_) {
    // Both fingers go down in one frame; the spread follows from the next frame on, so
    // the game sees the pair before it moves.
    auto [a, b] = place();
    in.PointerDown(kPinchA, a);
    in.PointerDown(kPinchB, b);
    pinchStarted_ = true;
    return;
  }
  if (pendingWheel_ != 0) {
    // Two notches up spread the fingers from 300 to 380 pixels, three down bring them to 180. The
    // floor of 20 keeps them from meeting or crossing.
    pinchDistance_ = std::max(20.0f, pinchDistance_ + pendingWheel_ * kPinchPerNotch);
    pendingWheel_ = 0;
    auto [a, b] = place();
    in.PointerMove(kPinchA, a);
    in.PointerMove(kPinchB, b);
  } else if (realTime - lastWheel_ > kPinchIdleSeconds) {
    // Reached only when no movement is pending and over 0.3 s have passed since the last notch, so
    // a slow scroll stays one pinch.
    in.PointerUp(kPinchA);
    in.PointerUp(kPinchB);
    pinching_ = false;
  }
}

}  // namespace vornik
