// The content the game ships: every template and every scene of the build list loads.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "engine/core/engine.h"

namespace vornik {
namespace {

TEST(ShippedContent, EveryTemplateAndSceneLoads) {
  Engine engine;
  engine.logToStderr = false;
  engine.content.Load(VORNIK_SOURCE_CONTENT);
  EXPECT_NO_THROW(engine.content.ValidateTemplates());
  auto settings = [&](const nlohmann::json& s, LoadContext& c) { engine.CheckSceneSettings(s, c); };
  // Later scenes are checked as the game plays them: with the game core of the first
  // scene kept (the object carrying the GameManager, with everything below it).
  BuiltScene first;
  try {
    first = engine.content.BuildScene(0, settings);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  std::vector<GameObject*> kept;
  for (auto& o : first.objects) {
    const Transform* root = &o->transform();
    while (root->parent()) root = root->parent();
    if (root->gameObject().GetComponent<GameManager>()) kept.push_back(o.get());
  }
  EXPECT_FALSE(kept.empty()) << "the first scene has no GameManager";
  for (int i = 1; i < engine.content.sceneCount(); ++i) {
    SCOPED_TRACE(engine.content.SceneFile(i));
    try {
      engine.content.BuildScene(i, settings, kept);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace vornik
