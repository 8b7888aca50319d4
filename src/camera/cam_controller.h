#pragma once
// The level's camera rig: the main orthographic camera (on whose object this component
// sits) and up to three parallax cameras, each showing one background layer and moving
// by a fixed fraction of the main camera's motion. The rig keeps the camera inside the
// level's visual bounds, follows the projectile, makes timed moves to a focus point,
// zooms by orthographic size and shakes. The player's touch gestures that drive it are
// in touch_navigation.cpp.
//
// Motion is horizontal: the height changes only through the zoom's height rule and
// the shake, and a timed move aims at the height the camera had when it began.
//
// Every operation except the shake keeps each parallax camera at the main camera's
// position times its multiplier (component by component), or moves it toward that
// place by the same fraction as the main camera.
//
// Frame order matters and is the engine's: the touch handling runs in Update, the timed
// sequences resume after it, and the follow step runs in LateUpdate.
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"

namespace vornik {

class CamController : public Component {
 public:
  // Scene settings, in the order the scene files list them.
  Ref<Camera> cameraMain;
  Ref<Camera> cam1;
  float parallaxCam1SpeedMultiplier = 0;
  Ref<Camera> cam2;
  float parallaxCam2SpeedMultiplier = 0;
  Ref<Camera> cam3;
  float parallaxCam3SpeedMultiplier = 0;
  /// Radius of the shake offset, world units.
  float shakePower = 0.1f;
  /// While true the player's touch gestures are ignored (the level's entry sets it);
  /// following and timed sequences run regardless.
  bool touchDisabled = false;
  /// Pan speed factor.
  float scrollSpeed = 0;
  /// Zoom speed factor.
  float zoomSpeed = 0;
  /// Shortest swipe, in screen pixels on either axis, that counts as a direction.
  float swipeResist = 0;
  /// Longest touch, in seconds, that counts as a flick.
  float slashSwipeThreshold = 0;
  float followSpeed = 0;
  /// Markers of the level's left and right world edges; only their x is read.
  Ref<Transform> leftBOUND;
  Ref<Transform> rightBOUND;
  /// How far (world units) a finger pan may carry the camera beyond the visual bounds.
  float extraSpace = 0;
  /// Margin kept inside the visual bounds by every timed move.
  float borderSafetyGap = 0;
  float orthoMin = 0;
  float orthoMax = 0;
  /// The normal playing orthographic size.
  float defGameplayOrtho = 0;
  /// Orthographic size from which the camera height follows the zoom.
  float adjustCameraAfter = 0;
  /// Camera height at the size adjustCameraAfter.
  float camStartingY = 0;
  /// Resting places of the camera: the launcher's end and the far end; only x is read.
  Ref<Transform> LeftTogglePoint;
  Ref<Transform> RightTogglePoint;
  /// The camera's x at start.
  Ref<Transform> startPoint;

  // Called by the rest of the game.

  /// Follows `toFollow` (null stops following) from the next follow step on. The
  /// camera only ever follows to the right, at a speed proportional to the distance,
  /// and stops short of the right visual bound. A destroyed target stops the follow.
  void Follow(Transform* toFollow);
  /// A 5 s timed move of the camera to ClampBoundX(toFocus's x), keeping its height
  /// and depth. Dropped while another timed move runs, unless a touch has interrupted
  /// that move.
  void Focus(Transform* toFocus);
  /// Starts CO_Zoom(targetOrtho, inOrout).
  void Zoom(float targetOrtho, int inOrout);
  /// Shakes the main camera (not the parallax layers) for `shakeDuration` seconds of
  /// game time; 0 or less changes nothing. When the last running shake ends the camera
  /// is back at the place it had before the shaking began.
  void ShakeCamera(float shakeDuration);

  // The visual bounds, recomputed at every call (they change with the zoom).

  /// L: toVisualBound of leftBOUND's x.
  float LeftVisualBound() const;
  /// R: toVisualBound of rightBOUND's x.
  float RightVisualBound() const;
  /// posX clamped to [L + borderSafetyGap, R − borderSafetyGap]; when the view is too
  /// wide for that range to exist (a wide screen, a far zoom), the middle of it.
  float ClampBoundX(float posX) const;

  // Operations of the rig.

  /// Moves the rig sideways by position.x × translationSpeed × frame time along the
  /// camera's own x axis, the parallax cameras by their share. A step whose end would
  /// leave [L, R] (stopAtBorders) or [L − extraSpace, R + extraSpace] is dropped
  /// whole, not shortened (a view wider than the level has only the middle of [L, R]).
  /// Never moves vertically.
  void TranslateCams(Vec2 position, float translationSpeed, bool stopAtBorders);
  /// One zoom step (positive offset zooms in): the size moves a tenth of the way to
  /// its value after the step clamped to [orthoMin, orthoMax], on all four cameras.
  /// At sizes from adjustCameraAfter up the height follows, so that the bottom edge of
  /// the view stays put (easing in over the first second of such zooming).
  void ZoomCamera(float offset);
  /// Starts a timed move of `transform` (the camera's own) to `position` over at most
  /// `timeToMove` seconds, the parallax cameras toward their share of it. The first
  /// step runs within this call. A move started while another runs is dropped unless
  /// a touch interrupted the running one; a move ends early within 0.01 of its target x.
  SequenceHandle MoveToPosition(Transform* transform, Vec3 position, float timeToMove);
  /// Starts zooming toward targetOrtho, one ZoomCamera step of ±5 per frame: inOrout
  /// −1 zooms in while the size is above the target, any other value zooms out while
  /// it is below. Ends at once, without a step, when the size is already past it.
  SequenceHandle CO_Zoom(float targetOrtho, int inOrout);
  /// The shake itself (see ShakeCamera).
  SequenceHandle CO_ShakeCamera(float shakeDuration);

  // Touch navigation (touch_navigation.cpp).

  /// The per-frame touch handling: one finger pans (or, lifted, flicks and springs
  /// back), two fingers pinch to zoom. Runs each frame while touchDisabled is false.
  void CheckTouchInput();
  /// Direction of the current touch's path from where it began to where it last moved:
  /// right, up, left, down as unit vectors, or zero for a path of at most swipeResist
  /// pixels on both axes.
  Vec2 GetSwipeDirection() const;
  /// What a lifted finger does: at or beyond a visual bound the camera springs back
  /// inside; otherwise a flick (swipeDur ≤ slashSwipeThreshold) to the left shows the
  /// right toggle point and one to the right the left toggle point (1 s moves). In
  /// every case a size below defGameplayOrtho starts a zoom back out to it.
  void ToggleCam(float swipeDur, Vec2 swipeDir);

  /// A timed move is running.
  bool IsMoving() const { return moveInSession; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Layer {
    GameObject* object;
    Camera* camera;
    float multiplier;
  };
  struct Span {
    float lo, hi;
  };
  /// [L + margin, R − margin] for a view of halfWidth, or its middle when it is empty.
  Span RoamSpan(float halfWidth, float margin) const;
  /// The parallax cameras that are set, with their multipliers.
  std::array<Layer, 3> Layers() const;
  void InitCams();

  Sequence MoveSteps(Ref<Transform> transform, Vec3 position, float timeToMove);
  Sequence ZoomSteps(float targetOrtho, int inOrout);
  Sequence ShakeSteps(float shakeDuration);

  Ref<GameObject> parallaxCam1;
  Ref<GameObject> parallaxCam2;
  Ref<GameObject> parallaxCam3;
  // Touch and pinch state.
  Vec2 touchAlpha;
  Vec2 touchDelta;
  /// Game time at which the touch began, in the clock's own double precision: a
  /// flick's length must not depend on how far into the level it happens.
  double touchStarted = 0;
  bool wasZoomingLastFrame = false;
  std::array<Vec2, 2> lastZoomPositions{};
  bool overUI = false;
  /// Where the camera stood when the one-finger touch began, and the view's size when
  /// the pinch began (negative outside a pinch): what the gestures' trace reports.
  Vec3 panFrom_;
  float pinchFrom_ = -1;
  // Follow and timed moves.
  Ref<Transform> transformToFollow;
  bool interruptMove = false;
  bool moveInSession = false;
  /// Weight of the zoom's height rule: starts at 0 and only grows.
  float interpTimer = 0;
  // Overlapping shakes share one resting place, so that the camera never drifts.
  int shakesRunning_ = 0;
  Vec3 shakeRest_;
};

}  // namespace vornik
