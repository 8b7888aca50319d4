// Every shipped level framed at rest as a player meets it: once the turn is handed to
// the player and the camera has come back to its rest point, the view holds the
// creature and every piece and enemy whole, on every screen shape the game plays on
// without bars (a 1280×720 window plays on the 1920×1080 screen, a 2400×1080 phone on
// its own, 2560×1080 is the widest).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "camera/cam_controller.h"
#include "camera/camera_framing.h"
#include "core/game_data_manager.h"
#include "core/game_manager.h"
#include "core/idea.h"
#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "level/level_manager.h"
#include "support/temp_dir.h"
#include "world/structure.h"

namespace vornik {
namespace {

const std::string kContent = VORNIK_SOURCE_CONTENT;

/// The longest a level takes from its start to the camera at rest: the entry, the
/// half second of the return, the focus move's last steps.
constexpr int kRestWithinFrames = 10 * 60;

std::optional<WorldBox> OutlineBox(const Collider2D& collider) {
  std::optional<WorldBox> box;
  for (const ShapeOutline2D& shape : collider.WorldOutlines()) {
    WorldBox b = shape.kind == ShapeOutline2D::Kind::Circle
                     ? WorldBox{shape.center.x - shape.radius, shape.center.y - shape.radius,
                                shape.center.x + shape.radius, shape.center.y + shape.radius}
                     : WorldBox{shape.points.at(0).x, shape.points.at(0).y, shape.points.at(0).x, shape.points.at(0).y};
    for (Vec2 p : shape.points) b = b.Union({p.x, p.y, p.x, p.y});
    box = box ? box->Union(b) : b;
  }
  return box;
}

std::string Describe(const WorldBox& b) {
  return "[" + std::to_string(b.left) + ", " + std::to_string(b.right) + "] × [" + std::to_string(b.bottom) + ", " +
         std::to_string(b.top) + "]";
}

class ShippedFraming : public ::testing::TestWithParam<int> {
 protected:
  /// Launches level `level` of season `season` on the screen of this test and runs
  /// it until the camera rests on the player's turn. False if it never does.
  bool RunToRest(int season, int level) {
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->screen = Screen{GetParam(), 1080};
    LaunchPoint start;
    start.level = std::make_pair(season, level);
    LaunchGame(*engine, kContent, start);
    // The framing under test is the turn's; a new idea's card would hold the turn back.
    SetIdeasSeenThisRun(AllIdeasBits());
    for (int frame = 0; frame < kRestWithinFrames; ++frame) {
      engine->RunFrame(1.0 / 60);
      GameObject* o = engine->world.FindWithTag("LevelManager");
      manager = o ? o->GetComponent<LevelManager>() : nullptr;
      if (!manager || !manager->gameCam) continue;
      const GameState state = manager->gameState();
      if ((state == GameState::Awaiting || state == GameState::Charged) && !manager->gameCam->IsMoving() &&
          frame > 2 * 60)
        return true;
    }
    return false;
  }

  /// Every piece's shape and picture, every enemy and the creature lie in the view.
  void ExpectAllInView(const std::string& where) {
    const Camera& camera = *manager->gameCam->cameraMain;
    const WorldBox view{camera.ViewMin().x, camera.ViewMin().y, camera.ViewMax().x, camera.ViewMax().y};
    int pieces = 0;
    for (const auto& o : engine->world.objects()) {
      if (!o->activeInHierarchy() || !o->GetComponent<Rigidbody2D>()) continue;
      ++pieces;
      o->ForEachComponent<Collider2D>([&](const Collider2D& c) {
        if (auto box = OutlineBox(c); box && !c.isTrigger()) {
          EXPECT_TRUE(view.Contains(*box)) << where << ": the shape of " << o->name << " " << Describe(*box)
                                           << " leaves the view " << Describe(view);
        }
      });
      if (auto box = DrawnBox(o->transform())) {
        EXPECT_TRUE(view.Contains(*box)) << where << ": " << o->name << " " << Describe(*box) << " leaves the view "
                                         << Describe(view);
      }
    }
    EXPECT_GT(pieces, 0) << where;
    for (const auto& enemy : manager->enemies) {
      ASSERT_TRUE(enemy) << where;
      auto box = DrawnBox(enemy->transform());
      ASSERT_TRUE(box) << where;
      EXPECT_TRUE(view.Contains(*box)) << where << ": enemy " << enemy->gameObject().name;
    }
    const auto* framing = manager->gameCam->gameObject().GetComponent<CameraFraming>();
    ASSERT_TRUE(framing && framing->creature) << where;
    auto creature = DrawnBox(*framing->creature);
    ASSERT_TRUE(creature) << where;
    EXPECT_TRUE(view.Contains(*creature)) << where << ": the creature " << Describe(*creature) << " leaves the view "
                                          << Describe(view);
  }

  testing::TempDir data;
  std::unique_ptr<Engine> engine;
  LevelManager* manager = nullptr;
};

TEST_P(ShippedFraming, EveryLevelShowsTheCreatureAndEveryPieceWholeAtRest) {
  GameData catalogue;
  {
    Engine probe;
    probe.logToStderr = false;
    probe.application.dataDirectoryOverride = data.str();
    LaunchGame(probe, kContent, {});
    catalogue = GameManager::Instance()->GameDataManager->liveData;
  }
  int levels = 0;
  for (size_t s = 0; s < catalogue.seasons.size(); ++s) {
    for (size_t l = 0; l < catalogue.seasons[s].levels.size(); ++l, ++levels) {
      const std::string where = "level " + std::to_string(s) + ":" + std::to_string(l) + " at " +
                                std::to_string(GetParam()) + "×1080";
      ASSERT_TRUE(RunToRest(static_cast<int>(s), static_cast<int>(l))) << where << ": the camera never rests";
      ExpectAllInView(where);
      // The creature aims while the camera waits: the view stays.
      for (int i = 0; i < 90; ++i) engine->RunFrame(1.0 / 60);
      ASSERT_TRUE(manager->gameState() == GameState::Awaiting || manager->gameState() == GameState::Charged) << where;
      ExpectAllInView(where + ", aiming");
      engine.reset();
    }
  }
  EXPECT_GE(levels, 25);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedFraming, ::testing::Values(1920, 2400, 2560),
                         [](const ::testing::TestParamInfo<int>& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace vornik
