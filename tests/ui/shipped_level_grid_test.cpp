// The shipped level select with a season of 24 levels, as a player sees it on a 16:9
// and on a 20:9 screen: two pages of twelve buttons that fit the panel, the arrows
// between them, locks and numbers as the progress says, and a press that enters the
// level; it opens on the page of the furthest level the player may play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/launch.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "platform/headless/headless_runner.h"
#include "support/object_path.h"
#include "support/temp_dir.h"
#include "support/widget_touch.h"
#include "ui/level_button.h"
#include "ui/level_grid.h"

namespace vornik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::string kBox = "Canvas/LevelSelectPanel/Box/";

/// The shipped content with season 1 grown to `levels` levels, the first `open` of
/// them unlocked (all entering the first level's scene), level i with `stars`[i]
/// stars earned where given.
void WriteContent(const fs::path& to, int levels, int open, const std::vector<int>& stars = {}) {
  fs::copy(VORNIK_SOURCE_CONTENT, to, fs::copy_options::recursive);
  const fs::path menu = to / "scenes" / "menu.json";
  Json scene = Json::parse(std::ifstream(menu));
  for (Json& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (Json& c : o["components"])
      if (c["type"] == "GameDataManager") {
        Json& season = c["liveData"]["seasons"][1]["levels"];
        const Json first = season[0];
        season = Json::array();
        for (int i = 0; i < levels; ++i) {
          Json level = first;
          level["isLocked"] = i >= open;
          if (static_cast<size_t>(i) < stars.size()) level["starCount"] = stars[static_cast<size_t>(i)];
          season.push_back(level);
        }
      }
  }
  std::ofstream(menu) << scene.dump();
}

class ShippedLevelGridTest : public ::testing::TestWithParam<int> {
 protected:
  void Launch(int open, const std::vector<int>& stars = {}) {
    WriteContent(content.path() / "content", 24, open, stars);
    engine = std::make_unique<Engine>();
    engine->logToStderr = false;
    engine->application.dataDirectoryOverride = data.str();
    engine->screen.width = GetParam();  // 1080 high: 16:9 or a 20:9 phone
    LaunchGame(*engine, (content.path() / "content").string(), {});
    runner = std::make_unique<HeadlessRunner>(*engine);
    Frames(10);
    Tap("Canvas/HomePanel/SeasonButton");
    grid = Find(kBox + "Grid")->GetComponent<LevelGrid>();
    ASSERT_NE(grid, nullptr);
  }
  GameObject* Find(const std::string& path) const { return testing::FindAnyByPath(*engine, path); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  void Tap(const std::string& path) {
    Frames(30);
    ASSERT_TRUE(testing::TapWidget(*engine, *runner, Find(path))) << path;
  }
  /// The levels whose buttons are on screen, by number.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int i = 1; i <= 24; ++i)
      if (Find(kBox + "Grid/Level" + std::to_string(i))->activeInHierarchy()) out.push_back(i);
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }

  testing::TempDir content, data;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
  LevelGrid* grid = nullptr;
};

TEST_P(ShippedLevelGridTest, TwoPagesOfTwelveThatFitThePanelWithArrowsBetween) {
  Launch(1);
  EXPECT_EQ(Find(kBox + "Grid")->transform().children().size(), 24u) << "one button per level";
  EXPECT_EQ(Find(kBox + "Stars/Text")->GetComponent<Text>()->text, "0 / 72");
  EXPECT_EQ(Shown(), Range(1, 12));
  EXPECT_FALSE(Find(kBox + "PreviousPage")->activeInHierarchy());
  EXPECT_TRUE(Find(kBox + "NextPage")->activeInHierarchy());
  EXPECT_EQ(Find(kBox + "PageText")->GetComponent<Text>()->text, "1 / 2");

  // Every button of the page lies inside the panel, apart from the others and the
  // arrows, and big enough for a finger (a seventh of the screen's height).
  WidgetBox panel, next;
  ASSERT_TRUE(FindWidgetBox(*Find("Canvas/LevelSelectPanel/Box"), panel));
  ASSERT_TRUE(FindWidgetBox(*Find(kBox + "NextPage"), next));
  const auto canvasRect = [](const WidgetBox& b) {
    return std::make_pair(b.toCanvas.Apply(b.min), b.toCanvas.Apply(b.max));
  };
  const auto [panelMin, panelMax] = canvasRect(panel);
  const auto [arrowMin, arrowMax] = canvasRect(next);
  std::vector<std::pair<Vec2, Vec2>> seen;
  for (int i : Shown()) {
    SCOPED_TRACE("level " + std::to_string(i));
    WidgetBox b;
    ASSERT_TRUE(FindWidgetBox(*Find(kBox + "Grid/Level" + std::to_string(i)), b));
    const auto [lo, hi] = canvasRect(b);
    EXPECT_GE(hi.y - lo.y, 1080.0f / 7);
    EXPECT_TRUE(lo.x >= panelMin.x && lo.y >= panelMin.y && hi.x <= panelMax.x && hi.y <= panelMax.y);
    EXPECT_TRUE(hi.x < arrowMin.x || lo.x > arrowMax.x || hi.y < arrowMin.y || lo.y > arrowMax.y) << "clear of the arrow";
    for (const auto& [olo, ohi] : seen) EXPECT_TRUE(hi.x <= olo.x || lo.x >= ohi.x || hi.y <= olo.y || lo.y >= ohi.y);
    seen.push_back({lo, hi});
  }

  Tap(kBox + "NextPage");
  EXPECT_EQ(Shown(), Range(13, 24));
  EXPECT_TRUE(Find(kBox + "PreviousPage")->activeInHierarchy());
  EXPECT_FALSE(Find(kBox + "NextPage")->activeInHierarchy());
  EXPECT_EQ(Find(kBox + "PageText")->GetComponent<Text>()->text, "2 / 2");
  EXPECT_TRUE(Find(kBox + "Grid/Level13")->GetComponent<LevelButton>()->isLocked);
  Tap(kBox + "PreviousPage");
  EXPECT_EQ(Shown(), Range(1, 12));
}

TEST_P(ShippedLevelGridTest, OpensOnThePageOfTheFurthestOpenLevelWhoseButtonEntersIt) {
  Launch(14);
  EXPECT_EQ(Shown(), Range(13, 24));
  const LevelButton& fourteenth = *Find(kBox + "Grid/Level14")->GetComponent<LevelButton>();
  EXPECT_FALSE(fourteenth.isLocked);
  EXPECT_EQ(fourteenth.levelId, 13);
  EXPECT_EQ(Find(kBox + "Grid/Level14/Number")->GetComponent<Text>()->text, "14");
  EXPECT_TRUE(Find(kBox + "Grid/Level15")->GetComponent<LevelButton>()->isLocked);
  const int entered = fourteenth.buildIndex;
  Tap(kBox + "Grid/Level14");
  Frames(1);
  EXPECT_EQ(engine->scenes.activeBuildIndex(), entered);
}

// Every open level shows its three star places, dimmed, with a star in each one
// earned, so that the player sees what is left to earn; a locked one shows neither.
TEST_P(ShippedLevelGridTest, EveryOpenLevelShowsThreeStarPlacesWithTheStarsEarnedInThem) {
  const std::vector<int> stars{3, 1, 0, 2};
  Launch(4, stars);
  EXPECT_EQ(Find(kBox + "Stars/Text")->GetComponent<Text>()->text, "6 / 72");
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string button = kBox + "Grid/Level" + std::to_string(level);
    const bool open = level <= 4;
    const int earned = open ? stars[static_cast<size_t>(level - 1)] : 0;
    for (int k = 1; k <= 3; ++k) {
      GameObject* place = Find(button + "/Slot" + std::to_string(k));
      GameObject* star = Find(button + "/Star" + std::to_string(k));
      ASSERT_TRUE(place && star);
      EXPECT_EQ(place->activeInHierarchy(), open) << "place " << k;
      EXPECT_EQ(star->activeInHierarchy(), k <= earned) << "star " << k;
      if (!open) continue;
      // The place is drawn under its star (an earlier child), dimmed.
      const auto& order = place->transform().parent()->children();
      EXPECT_LT(std::find(order.begin(), order.end(), &place->transform()),
                std::find(order.begin(), order.end(), &star->transform()));
      const Color dim = place->GetComponent<Image>()->color, lit = star->GetComponent<Image>()->color;
      EXPECT_LT(dim.a * (dim.r + dim.g + dim.b), lit.a * (lit.r + lit.g + lit.b) / 2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedLevelGridTest, ::testing::Values(1920, 2400),
                         [](const ::testing::TestParamInfo<int>& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace vornik
