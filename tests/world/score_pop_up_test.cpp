// Score pop-ups are read over an explosion's fireball, never on it.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/temp_dir.h"
#include "world/score_pop_up.h"

namespace vornik {
namespace {

TEST(ScorePopUp, RisesAboveAFireballCloseByAndStaysPutElsewhere) {
  Engine engine;
  engine.logToStderr = false;
  GameObject* fireball = engine.world.CreateObject("Explosion");
  fireball->tag = kFireballTag;
  fireball->transform().SetPosition({4, 1, 0});
  struct Case {
    const char* what;
    Vec3 piece;
    float y;  // of the pop-up
  } cases[] = {
      {"the box itself", {4, 1, 0}, 4},
      {"an enemy beside it", {5.5f, 0.45f, 0}, 4},
      {"a piece below it", {3, -0.5f, 0}, 4},
      {"far to the side", {9, 0.45f, 0}, 1.25f * 0.45f},
      {"high above it", {4, 4, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 at = ScorePopUpPosition(engine.world, c.piece);
    EXPECT_FLOAT_EQ(at.x, c.piece.x);
    EXPECT_FLOAT_EQ(at.y, c.y);
  }
  // A frame runs before the check, so the fireball need not stop counting at the moment of the
  // call.
  engine.world.Destroy(fireball);
  engine.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(ScorePopUpPosition(engine.world, {4, 1, 0}).y, 1.25f) << "once the fireball is gone";
}

// The game's explosion is the fireball that pop-ups keep clear of.
TEST(ScorePopUp, TheShippedExplosionIsTaggedAsTheFireball) {
  // The test above sets the tag by hand, so only this one notices when the template and the
  // constant drift apart.
  const auto effect = nlohmann::json::parse(
      testing::ReadText(std::filesystem::path(VORNIK_SOURCE_CONTENT) / "templates" / "effects" / "Explosion.json"));
  EXPECT_EQ(effect.value("tag", ""), kFireballTag);
}

}  // namespace
}  // namespace vornik
