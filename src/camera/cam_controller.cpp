#include "camera/cam_controller.h"

#include <cmath>

#include "camera/extensions.h"
#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(CamController, VORNIK_FIELD(cameraMain).Required(), VORNIK_FIELD(cam1),
                 VORNIK_FIELD(parallaxCam1SpeedMultiplier), VORNIK_FIELD(cam2),
                 VORNIK_FIELD(parallaxCam2SpeedMultiplier), VORNIK_FIELD(cam3),
                 VORNIK_FIELD(parallaxCam3SpeedMultiplier), VORNIK_FIELD(shakePower), VORNIK_FIELD(touchDisabled),
                 VORNIK_FIELD(scrollSpeed), VORNIK_FIELD(zoomSpeed), VORNIK_FIELD(swipeResist),
                 VORNIK_FIELD(slashSwipeThreshold).Range(0, 60), VORNIK_FIELD(followSpeed).Range(0, 1e4), VORNIK_FIELD(leftBOUND).Required(),
                 VORNIK_FIELD(rightBOUND).Required(), VORNIK_FIELD(extraSpace), VORNIK_FIELD(borderSafetyGap),
                 VORNIK_FIELD(orthoMin).Positive(1e4), VORNIK_FIELD(orthoMax).Positive(1e4), VORNIK_FIELD(defGameplayOrtho).Positive(1e4),
                 VORNIK_FIELD(adjustCameraAfter), VORNIK_FIELD(camStartingY), VORNIK_FIELD(LeftTogglePoint).Required(),
                 VORNIK_FIELD(RightTogglePoint).Required(), VORNIK_FIELD(startPoint).Required());

namespace {
/// Within this distance of its target x a timed move has arrived.
constexpr float kArrivedX = 0.01f;
constexpr float kFocusSeconds = 5;
/// The zoom offset CO_Zoom applies per frame.
constexpr float kZoomStep = 5;
}  // namespace

std::array<CamController::Layer, 3> CamController::Layers() const {
  return {{{parallaxCam1.Get(), cam1.Get(), parallaxCam1SpeedMultiplier},
           {parallaxCam2.Get(), cam2.Get(), parallaxCam2SpeedMultiplier},
           {parallaxCam3.Get(), cam3.Get(), parallaxCam3SpeedMultiplier}}};
}

void CamController::Start() { InitCams(); }

void CamController::InitCams() {
  Transform& t = transform();
  Vec3 p = t.position();
  t.SetPosition({startPoint->position().x, p.y, p.z});
  parallaxCam1 = cam1 ? &cam1->gameObject() : nullptr;
  parallaxCam2 = cam2 ? &cam2->gameObject() : nullptr;
  parallaxCam3 = cam3 ? &cam3->gameObject() : nullptr;
  Vec3 main = t.position();
  for (const Layer& layer : Layers())
    if (layer.object) layer.object->transform().SetPosition(main * layer.multiplier);
}

void CamController::Update() {
  if (!touchDisabled) CheckTouchInput();
}

void CamController::LateUpdate() {
  Transform* target = transformToFollow.Get();
  if (!target || target->gameObject().IsDestroying()) return;
  Vec3 to = target->position();
  Vec3 at = transform().position();
  float dx = to.x - at.x;
  // Never backwards: the shot flies away from the launcher.
  if (dx > 0) TranslateCams({dx, to.y - at.y}, followSpeed, true);
}

float CamController::LeftVisualBound() const { return extensions::toVisualBound(leftBOUND->position().x); }
float CamController::RightVisualBound() const { return extensions::toVisualBound(rightBOUND->position().x); }

CamController::Span CamController::RoamSpan(float halfWidth, float margin) const {
  Span s{extensions::toVisualBound(leftBOUND->position().x, halfWidth) + margin,
         extensions::toVisualBound(rightBOUND->position().x, halfWidth) - margin};
  // A view wider than the level between its markers (a wide screen, a far zoom) has no
  // room to roam: the camera then stays midway, with as much beyond either edge.
  if (s.lo > s.hi) s.lo = s.hi = (s.lo + s.hi) / 2;
  return s;
}

float CamController::ClampBoundX(float posX) const {
  const Span s = RoamSpan(extensions::mainHalfWidth(), borderSafetyGap);
  return Clamp(posX, s.lo, s.hi);
}

void CamController::TranslateCams(Vec2 position, float translationSpeed, bool stopAtBorders) {
  float dt = time().deltaTime();
  float step = position.x * translationSpeed * dt;
  float vertical = position.y * translationSpeed * dt;
  Transform& t = transform();
  float predicted = t.position().x + t.TransformDirection({step, vertical}).x;
  const Span span = RoamSpan(extensions::mainHalfWidth(), 0);
  float lo = span.lo, hi = span.hi;
  if (!stopAtBorders) {
    lo -= extraSpace;
    hi += extraSpace;
  }
  if (predicted < lo || predicted > hi) return;  // the whole step is dropped
  t.Translate({step, 0, 0}, Space::Self);
  for (const Layer& layer : Layers())
    if (layer.object)
      layer.object->transform().Translate({dt * (position.x * (layer.multiplier * translationSpeed)), 0, 0},
                                          Space::Self);
}

void CamController::Follow(Transform* toFollow) {
  transformToFollow = toFollow;
  if (toFollow) engine().trace.Emit("camera", {{"action", "follow"}});
}

void CamController::Focus(Transform* toFocus) {
  Vec3 p = transform().position();
  bool dropped = moveInSession && !interruptMove;
  if (!dropped) engine().trace.Emit("camera", {{"action", "focus"}});
  MoveToPosition(&transform(), {ClampBoundX(toFocus->position().x), p.y, p.z}, kFocusSeconds);
}

SequenceHandle CamController::MoveToPosition(Transform* target, Vec3 position, float timeToMove) {
  return StartSequence(MoveSteps(target, position, timeToMove));
}

Sequence CamController::MoveSteps(Ref<Transform> target, Vec3 position, float timeToMove) {
  if (moveInSession && !interruptMove) co_return;  // another move runs: this one is dropped
  moveInSession = true;
  float t = 0;
  for (;;) {
    Transform* moved = target.Get();
    if (!moved || std::abs(moved->position().x - position.x) <= kArrivedX || interruptMove) break;
    t += time().deltaTime() / timeToMove;
    // Each frame closes the fraction f of what is left, and f grows to 1: the move
    // eases in and lands exactly in the frame in which t reaches 1.
    float f = Clamp01(t);
    Vec3 current = moved->position();
    moved->SetPosition(current + (position - current) * f);
    for (const Layer& layer : Layers()) {
      if (!layer.object) continue;
      Transform& lt = layer.object->transform();
      Vec3 lp = lt.position();
      lt.SetPosition(lp + (position * layer.multiplier - lp) * f);
    }
    co_await WaitForFrame{};
    if (t >= 1) break;
  }
  interruptMove = false;
  moveInSession = false;
}

void CamController::ZoomCamera(float offset) {
  if (offset == 0) return;
  float dt = time().deltaTime();
  float s = cameraMain->orthographicSize;
  float size = Lerp(s, Clamp(s - zoomSpeed * offset * dt, orthoMin, orthoMax), 0.1f);
  cameraMain->orthographicSize = size;
  for (const Layer& layer : Layers())
    if (layer.camera) layer.camera->orthographicSize = size;
  if (size < adjustCameraAfter) return;
  // Half the visible height grows by as much as the centre rises: the bottom edge of
  // the view stays where it is.
  float yT = size - adjustCameraAfter + camStartingY;
  Transform& t = transform();
  Vec3 p = t.position();
  t.SetPosition({p.x, Lerp(p.y, yT, interpTimer), p.z});
  for (const Layer& layer : Layers()) {
    if (!layer.object) continue;
    Transform& lt = layer.object->transform();
    Vec3 lp = lt.position();
    lt.SetPosition({lp.x, Lerp(lp.y, yT * layer.multiplier, interpTimer), lp.z});
  }
  interpTimer += dt;
}

void CamController::Zoom(float targetOrtho, int inOrout) { CO_Zoom(targetOrtho, inOrout); }

SequenceHandle CamController::CO_Zoom(float targetOrtho, int inOrout) {
  engine().trace.Emit("camera", {{"action", "zoom"}});
  return StartSequence(ZoomSteps(targetOrtho, inOrout));
}

Sequence CamController::ZoomSteps(float targetOrtho, int inOrout) {
  if (inOrout == -1) {
    while (cameraMain->orthographicSize > targetOrtho) {
      ZoomCamera(kZoomStep);
      co_await WaitForFrame{};
    }
  } else {
    while (cameraMain->orthographicSize < targetOrtho) {
      ZoomCamera(-kZoomStep);
      co_await WaitForFrame{};
    }
  }
}

void CamController::ShakeCamera(float shakeDuration) { CO_ShakeCamera(shakeDuration); }

SequenceHandle CamController::CO_ShakeCamera(float shakeDuration) {
  if (shakeDuration > 0) engine().trace.Emit("camera", {{"action", "shake"}});
  return StartSequence(ShakeSteps(shakeDuration));
}

Sequence CamController::ShakeSteps(float shakeDuration) {
  // A shake that begins while another runs shares its resting place; the current
  // position then carries the other's offset.
  Vec3 remembered = shakesRunning_ > 0 ? shakeRest_ : transform().localPosition();
  if (shakeDuration <= 0) co_return;
  shakeRest_ = remembered;
  ++shakesRunning_;
  co_await WaitForFrame{};
  for (;;) {
    transform().SetLocalPosition(shakeRest_ + random().InsideUnitSphere() * shakePower);
    shakeDuration -= time().deltaTime();
    if (shakeDuration <= 0) break;
    co_await WaitForFrame{};
  }
  // The last shake to end puts the camera back, so no offset lingers or adds up.
  if (--shakesRunning_ == 0) transform().SetLocalPosition(shakeRest_);
}

}  // namespace vornik
