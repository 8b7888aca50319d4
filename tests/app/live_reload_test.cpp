// Live reload on a copy of the shipped content: a saved scene or definition brings the
// running level back with the change, the cameras where they were; a broken save
// leaves the level running with the error kept for the screen, and the next good save
// brings the level back.
#include "app/watch/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "support/object_path.h"
#include "support/temp_dir.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;

class LiveReloadOnLevel : public ::testing::Test {
 protected:
  LiveReloadOnLevel() {
    fs::copy(VORNIK_SOURCE_CONTENT, content(), fs::copy_options::recursive);
    fs::create_directories(dir.path() / "data");
    engine.logToStderr = false;
    engine.application.dataDirectoryOverride = (dir.path() / "data").string();
    engine.trace.AddListener([this](const nlohmann::ordered_json& e) {
      if (e["event"] == "scene") ++sceneLoads;
    });
    LaunchPoint start;
    start.level = std::make_pair(1, 0);
    LaunchGame(engine, content(), start);
    Frames(30);
  }
  std::string content() const { return (dir.path() / "content").string(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.RunFrame(1.0 / 60);
      reload.AfterFrame();
    }
  }
  /// Writes a content file as an editor saves it: a later write time than the last.
  void Save(const std::string& relative, const std::string& text) {
    const fs::path file = dir.path() / "content" / relative;
    const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type::clock::now();
    std::ofstream(file, std::ios::trunc) << text;
    fs::last_write_time(file, before + std::chrono::seconds(1));
  }
  nlohmann::json Read(const std::string& relative) const {
    std::ifstream in(dir.path() / "content" / relative);
    return nlohmann::json::parse(in);
  }
  /// The scene with the object named `name` moved to x.
  std::string SceneWithPieceAt(const std::string& name, float x) const {
    nlohmann::json scene = Read("scenes/level_1_0.json");
    for (auto& o : scene["objects"])
      if (o.value("name", "") == name) o["transform"]["position"][0] = x;
    return scene.dump(2);
  }
  float XOf(const std::string& path) const {
    GameObject* o = testing::FindAnyByPath(engine, path);
    return o ? o->transform().position().x : -1e9f;
  }
  Camera& MainCamera() const { return *RenderRegistry::Of(const_cast<Engine&>(engine)).MainCamera(); }

  testing::TempDir dir;
  Engine engine;
  std::ostringstream errors;
  LiveReload reload{engine, errors};
  int sceneLoads = 0;
};

TEST_F(LiveReloadOnLevel, ASavedSceneReloadsWithTheChangeAndTheCameraWhereItWas) {
  EXPECT_FALSE(reload.Poll()) << "the first look only takes note";
  EXPECT_FALSE(reload.Poll()) << "nothing changed";
  // The designer has panned and zoomed to look at a piece.
  Camera& before = MainCamera();
  before.transform().SetPosition({5.5f, before.transform().position().y, before.transform().position().z});
  before.orthographicSize += 1.5f;
  const Vec3 place = before.transform().position();
  const float size = before.orthographicSize;
  const int loads = sceneLoads;

  Save("scenes/level_1_0.json", SceneWithPieceAt("Glass", 3.25f));
  ASSERT_TRUE(reload.Poll());
  EXPECT_EQ(sceneLoads, loads + 1);
  EXPECT_TRUE(reload.error().empty());
  EXPECT_FLOAT_EQ(XOf("Glass"), 3.25f);
  Frames(1);
  Camera& after = MainCamera();
  EXPECT_NE(&after, &before) << "the level is a new one";
  EXPECT_FLOAT_EQ(after.transform().position().x, place.x);
  EXPECT_FLOAT_EQ(after.transform().position().y, place.y);
  EXPECT_FLOAT_EQ(after.orthographicSize, size);
  EXPECT_FALSE(reload.Poll()) << "one save, one reload";
}

// A broken scene, then a broken template: each time the level runs on as it was and
// the error names the file; each time the next good save brings the level back.
TEST_F(LiveReloadOnLevel, ABrokenSaveKeepsTheLevelRunningUntilTheNextGoodSave) {
  reload.Poll();
  const int loads = sceneLoads;
  struct Case {
    std::string file, broken, fixed, named;
  } cases[] = {
      {"scenes/level_1_0.json", R"({"name": "Level", "objects": [ {"template": "GlassPane", )",
       SceneWithPieceAt("Glass", 4.75f), "level_1_0.json"},
      {"templates/WoodPlank.json", Read("templates/WoodPlank.json").dump().replace(0, 1, R"({"bogusKey": 1, )"),
       Read("templates/WoodPlank.json").dump(2), "WoodPlank.json"},
  };
  int reloads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Save(c.file, c.broken);
    EXPECT_FALSE(reload.Poll());
    EXPECT_NE(reload.error().find(c.named), std::string::npos) << reload.error();
    EXPECT_NE(reload.Notice().find(c.named), std::string::npos);
    EXPECT_NE(errors.str().find(c.named), std::string::npos) << "and on the error stream";
    Frames(10);
    EXPECT_TRUE(engine.fatalError().empty()) << "the game goes on";
    EXPECT_NE(testing::FindAnyByPath(engine, "Glass"), nullptr) << "the old level still runs";
    EXPECT_FALSE(reload.Poll()) << "no change, no new attempt";

    Save(c.file, c.fixed);
    EXPECT_TRUE(reload.Poll());
    ++reloads;
    EXPECT_TRUE(reload.error().empty());
    EXPECT_TRUE(reload.Notice().empty());
    EXPECT_NE(errors.str().find("loads again"), std::string::npos);
    errors.str("");
    EXPECT_EQ(sceneLoads, loads + reloads);
    EXPECT_FLOAT_EQ(XOf("Glass"), 4.75f);
  }
}

// A sprite saved anew is what the reloaded level's pieces show.
TEST_F(LiveReloadOnLevel, ASavedSpriteDefinitionReachesTheReloadedPieces) {
  reload.Poll();
  nlohmann::json sprites = Read("sprites/pieces.json");
  sprites["sprites"]["wood_plank"]["pixelsPerUnit"] = 50;
  Save("sprites/pieces.json", sprites.dump(2));
  ASSERT_TRUE(reload.Poll()) << reload.error();
  GameObject* post = testing::FindAnyByPath(engine, "Post L");
  ASSERT_NE(post, nullptr);
  const SpriteRef shown = post->GetComponent<SpriteRenderer>()->sprite;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.def, SpriteLibrary::For(content()).Find("wood_plank"));
  EXPECT_EQ(shown.def->pixelsPerUnit, 50);
}

}  // namespace
}  // namespace vornik
