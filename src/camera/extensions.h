#pragma once
// Visual bounds: where the camera centre may stand so that the edge of its view just
// reaches a level's edge marker.

namespace vornik::extensions {

/// The camera-centre x at which the edge of the main camera's view reaches the marker
/// at `posX`: posX − halfWidth for a marker right of the origin (posX > 0), posX +
/// halfWidth otherwise, with halfWidth = aspect × orthographic size of the camera tagged
/// "MainCamera" (half the visible width in world units). The sign of posX picks the
/// side, not which marker it is: a level keeps its left marker at x ≤ 0 and its right
/// one at x > 0. Needs a main camera.
float toVisualBound(float posX);
/// The same for a halfWidth already known: a caller that needs both bounds asks for
/// the main camera once.
float toVisualBound(float posX, float halfWidth);
/// Half the visible width of the main camera in world units. Needs a main camera.
float mainHalfWidth();

}  // namespace vornik::extensions
