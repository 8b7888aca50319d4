// The content the game ships: every template and every scene of the build list loads.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace vornik {
namespace {

TEST(ShippedContent, EveryTemplateAndSceneLoads) {
  Engine engine;
  engine.logToStderr = false;
  engine.content.Load(VORNIK_SOURCE_CONTENT);
  EXPECT_NO_THROW(engine.content.ValidateTemplates());
  for (int i = 0; i < engine.content.sceneCount(); ++i) {
    SCOPED_TRACE(engine.content.SceneFile(i));
    try {
      engine.content.BuildScene(i, [&](const nlohmann::json& s, LoadContext& c) { engine.CheckSceneSettings(s, c); });
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace vornik
