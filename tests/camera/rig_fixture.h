#pragma once
// A level's camera rig loaded from a scene file: the main camera (tagged "MainCamera",
// carrying the CamController) and three parallax cameras, the level's edge markers,
// the start point and the two toggle points. On the 1920×1080 reference screen at size
// 5 the view is 2 × 8.89 units wide, so with the edges at −10 and 40 the visual
// bounds are L ≈ −1.11 and R ≈ 31.11.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/cam_controller.h"
#include "engine/core/engine.h"
#include "support/temp_content.h"

namespace vornik::testing {

inline constexpr const char* kRigScene = R"({"name": "Rig", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [7, 1, -10]},
   "components": [
     {"type": "Camera", "orthographicSize": 5},
     {"type": "CamController", "cameraMain": {"ref": "Main Camera"},
      "cam1": {"ref": "Sky"}, "parallaxCam1SpeedMultiplier": 0.2,
      "cam2": {"ref": "Hills"}, "parallaxCam2SpeedMultiplier": 0.5,
      "cam3": {"ref": "Trees"}, "parallaxCam3SpeedMultiplier": 0.8,
      "shakePower": 0.1, "touchDisabled": false, "scrollSpeed": 0.6, "zoomSpeed": 1,
      "swipeResist": 50, "slashSwipeThreshold": 0.3, "followSpeed": 2,
      "leftBOUND": {"ref": "Left Edge"}, "rightBOUND": {"ref": "Right Edge"},
      "extraSpace": 2, "borderSafetyGap": 0.5, "orthoMin": 3, "orthoMax": 8, "defGameplayOrtho": 5,
      "adjustCameraAfter": 6, "camStartingY": 1,
      "LeftTogglePoint": {"ref": "Launcher End"}, "RightTogglePoint": {"ref": "Far End"},
      "startPoint": {"ref": "Start"}}]},
  {"name": "Sky", "components": [{"type": "Camera", "orthographicSize": 5, "depth": -3}]},
  {"name": "Hills", "components": [{"type": "Camera", "orthographicSize": 5, "depth": -2}]},
  {"name": "Trees", "components": [{"type": "Camera", "orthographicSize": 5, "depth": -1}]},
  {"name": "Left Edge", "transform": {"position": [-10, 0]}},
  {"name": "Right Edge", "transform": {"position": [40, 0]}},
  {"name": "Start", "transform": {"position": [2, 3]}},
  {"name": "Launcher End", "transform": {"position": [0, 0]}},
  {"name": "Far End", "transform": {"position": [28, 0]}}
]})";

class RigTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  /// The frame time the rig sees at 60 frames per second.
  static constexpr float kDt = static_cast<float>(kFrame);

  void SetUp() override {
    content.AddScene(kRigScene);
    engine.logToStderr = false;
    engine.trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] == "camera") actions.push_back(e["action"].get<std::string>());
    });
    engine.content.Load(content.str());
    engine.scenes.LoadSceneNow(0);
    cam = engine.world.FindWithTag("MainCamera")->GetComponent<CamController>();
    ASSERT_NE(cam, nullptr);
    main = &cam->transform();
    Frames(1);  // the rig takes its places when it starts
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  static constexpr const char* kLayerNames[3] = {"Sky", "Hills", "Trees"};
  Transform& Layer(int i) const { return engine.world.Find(kLayerNames[i])->transform(); }
  Camera& LayerCamera(int i) const { return *engine.world.Find(kLayerNames[i])->GetComponent<Camera>(); }
  float Multiplier(int i) const {
    const float m[3] = {cam->parallaxCam1SpeedMultiplier, cam->parallaxCam2SpeedMultiplier,
                        cam->parallaxCam3SpeedMultiplier};
    return m[i];
  }
  float X() const { return main->position().x; }
  float Size() const { return cam->cameraMain->orthographicSize; }

  /// Puts the camera at x (height and depth kept) with its layers in step.
  void Place(float x) {
    Vec3 p = main->position();
    main->SetPosition({x, p.y, p.z});
    for (int i = 0; i < 3; ++i) Layer(i).SetPosition(main->position() * Multiplier(i));
  }
  /// Every parallax camera stands at the main camera's position times its multiplier.
  void ExpectLayersInStep(const std::string& when) const {
    Vec3 p = main->position();
    for (int i = 0; i < 3; ++i) {
      Vec3 want = p * Multiplier(i), got = Layer(i).position();
      EXPECT_NEAR(got.x, want.x, 1e-4) << when << ", layer " << i;
      EXPECT_NEAR(got.y, want.y, 1e-4) << when << ", layer " << i;
      EXPECT_NEAR(got.z, want.z, 1e-4) << when << ", layer " << i;
    }
  }
  int Count(const std::string& action) const {
    int n = 0;
    for (auto& a : actions) n += a == action;
    return n;
  }

  TempContent content;
  Engine engine;
  CamController* cam = nullptr;
  Transform* main = nullptr;
  std::vector<std::string> actions;  // the "camera" trace events, in order
};

}  // namespace vornik::testing
