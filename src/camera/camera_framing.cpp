#include "camera/camera_framing.h"

#include <algorithm>

#include "camera/cam_controller.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"

namespace vornik {

VORNIK_COMPONENT(CameraFraming, VORNIK_FIELD(restSize), VORNIK_FIELD(groundShown),
                 VORNIK_FIELD(groundLine));

void CameraFraming::Awake() {
  if (auto* rig = gameObject().GetComponent<CamController>()) Apply(*rig);
}

void CameraFraming::Apply(CamController& rig) const {
  for (const Ref<Camera>* c : {&rig.cameraMain, &rig.cam1, &rig.cam2, &rig.cam3})
    if (Camera* camera = c->Get()) camera->orthographicSize = restSize;
  rig.defGameplayOrtho = restSize;
  rig.orthoMin = std::min(rig.orthoMin, restSize);
  rig.orthoMax = std::max(rig.orthoMax, restSize);
  // At the rest size the bottom edge of the view is groundShown below the ground line;
  // zooming out from there raises the camera by as much as the view grows.
  rig.adjustCameraAfter = restSize;
  rig.camStartingY = groundLine - groundShown + restSize;
  Transform& t = rig.transform();
  Vec3 p = t.position();
  t.SetPosition({p.x, rig.camStartingY, p.z});
}

}  // namespace vornik
