// The player's touch gestures on the level camera: one finger pans, a quick sideways
// flick sends the camera to one end of the level, two fingers pinch to zoom. When a
// touch ends the camera springs back inside the visual bounds and a zoom closer than
// the playing size is undone.
#include <cmath>

#include "camera/cam_controller.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/maths.h"

namespace vornik {

namespace {
constexpr Vec2 kRight{1, 0}, kUp{0, 1}, kLeft{-1, 0}, kDown{0, -1};
/// Spring-back and flick moves take at most this long.
constexpr float kToggleSeconds = 1;
/// ZoomSteps' direction value for zooming out.
constexpr int kZoomOut = 1;
/// Radians to degrees, as the swipe angle is measured.
constexpr float kSwipeDegrees = 57.29578f;

bool SameDirection(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
}  // namespace

void CamController::CheckTouchInput() {
  const Input& in = input();
  if (in.touchCount() == 1) {
    const Touch& touch = in.GetTouch(0);
    // A touch that was ever over a widget belongs to the interface until it ends.
    if (in.IsPointerOverWidget(touch.fingerId)) overUI = true;
    switch (touch.phase) {
      case TouchPhase::Began:
        // A touch always takes the camera back from an automatic move.
        if (moveInSession) interruptMove = true;
        touchStarted = time().time();
        touchAlpha = touchDelta = touch.position;
        panFrom_ = transform().position();
        break;
      case TouchPhase::Moved:
        if (overUI) break;
        touchDelta = touch.position;
        // The world follows the finger, up to extraSpace beyond the visual bounds.
        TranslateCams(-touch.deltaPosition, scrollSpeed, false);
        break;
      case TouchPhase::Ended: {
        // A drag that moved the camera is traced once, from where it began to where the
        // finger left it (before any spring-back or flick).
        Vec3 to = transform().position();
        if (!overUI && (to.x != panFrom_.x || to.y != panFrom_.y))
          engine().trace.Emit("camera", {{"action", "pan"}, {"dx", to.x - panFrom_.x}, {"dy", to.y - panFrom_.y}});
        overUI = false;
        // Measured in double precision, then rounded once: twelve frames are 0.2 s at
        // 2 s as at 100 s.
        float swipeDur = static_cast<float>(time().time() - touchStarted);
        ToggleCam(swipeDur, GetSwipeDirection());
        break;
      }
      default:
        break;
    }
  } else if (in.touchCount() == 2) {
    const Touch& a = in.GetTouch(0);
    const Touch& b = in.GetTouch(1);
    std::array<Vec2, 2> pair{a.position, b.position};
    if (pinchFrom_ < 0) pinchFrom_ = cameraMain->orthographicSize;
    // The first two-finger frame of the component's life only records the fingers.
    if (!wasZoomingLastFrame) {
      lastZoomPositions = pair;
      wasZoomingLastFrame = true;
      return;
    }
    // Fingers moving apart give a positive offset: zoom in.
    ZoomCamera(Vec2::Distance(pair[0], pair[1]) - Vec2::Distance(lastZoomPositions[0], lastZoomPositions[1]));
    lastZoomPositions = pair;
    if (a.phase == TouchPhase::Ended || b.phase == TouchPhase::Ended) {
      // A pinch is traced once, with the view's size when it began and when it ended
      // (before a zoom closer than the playing size is undone).
      engine().trace.Emit("camera", {{"action", "pinch"}, {"from", pinchFrom_}, {"to", cameraMain->orthographicSize}});
      pinchFrom_ = -1;
      ToggleCam(0, {});
    }
  }
}

Vec2 CamController::GetSwipeDirection() const {
  // The path to where the touch last moved; the position at lifting is not used.
  Vec2 d = touchDelta - touchAlpha;
  if (!(std::abs(d.x) > swipeResist || std::abs(d.y) > swipeResist)) return {};
  float angle = ombrix::Atan2(d.y, d.x) * kSwipeDegrees;
  if (angle > -45 && angle <= 45) return kRight;
  if (angle > 45 && angle <= 135) return kUp;
  if (angle > 135 || angle <= -135) return kLeft;
  if (angle > -135 && angle < -45) return kDown;
  return {};
}

void CamController::ToggleCam(float swipeDur, Vec2 swipeDir) {
  Transform& t = transform();
  Vec3 p = t.position();
  if (p.x <= LeftVisualBound() || p.x >= RightVisualBound()) {
    MoveToPosition(&t, {ClampBoundX(p.x), p.y, p.z}, kToggleSeconds);
  } else if (swipeDur <= slashSwipeThreshold) {
    // A flick to the left shows the right end of the level, and the other way round.
    if (SameDirection(swipeDir, kLeft))
      MoveToPosition(&t, {ClampBoundX(RightTogglePoint->position().x), p.y, p.z}, kToggleSeconds);
    else if (SameDirection(swipeDir, kRight))
      MoveToPosition(&t, {ClampBoundX(LeftTogglePoint->position().x), p.y, p.z}, kToggleSeconds);
  }
  if (cameraMain->orthographicSize < defGameplayOrtho) CO_Zoom(defGameplayOrtho, kZoomOut);
}

}  // namespace vornik
