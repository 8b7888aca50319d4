// The play-on offer after a loss: offered only with a rewarded card ready and once per
// attempt; a card watched through gives the markers and the turn back, a card closed
// early, a decline or the offer running out give the lose panel.
#include <gtest/gtest.h>

#include "core/game_data_manager.h"
#include "engine/ui/text.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_service.h"
#include "support/level_fixture.h"

namespace vornik {
namespace {

using testing::LevelPlan;

class PlayOnTest : public ::testing::Test, protected testing::LevelFixture {
 protected:
  AdManager& Ads() { return *GameManager::Instance()->AdManager; }
  OfflineAdSdk& Sdk() { return *engine->GetSubsystem<AdService>()->offline(); }

  /// Enters a level whose one shot (two markers: the automatic charge and the shot)
  /// strikes a stone wall in front of an enemy it cannot harm.
  LevelManager& EnterLosingLevel(bool cardsLoad = true) {
    LevelPlan plan;
    plan.markers = 2;
    plan.pieces = {{"Wall", "Stone", 0, 2, 1e9f, 100, 50, true, 4}, {"Enemy", "Enemies", 10, 0.5f, 1e9f}};
    plan.extraObjects = R"({"name": "Countdown", "components": [{"type": "Text"},
        {"type": "PlayOnCountdown", "countdownText": {"ref": "Countdown"}}]})";
    Build(plan);
    content.AddTemplate("BonusMarker", R"({"components": [{"type": "ShotRemaining"}, {"type": "Animator"}]})");
    Launch();
    Ads().bonusAmount = 2;
    Sdk().settings.failLoads = !cardsLoad;
    return EnterAgain();
  }
  LevelManager& EnterAgain() {
    engine->scenes.LoadSceneNow(1);
    LevelManager& level = *FindWithTag("LevelManager")->GetComponent<LevelManager>();
    level.bonusShotMarker = TemplateRef{engine->content.templates().Find("BonusMarker")};
    level_ = &level;
    return level;
  }
  /// Plays the current turn to its end; false when the level never got there.
  bool ShootToTheEnd(LevelManager& level) {
    return TapWhenCharged(level) && RunUntil([&] { return level.gameState() == GameState::EndScreen; }, 60 * 30);
  }
  std::vector<std::string> PlayOnActions() const {
    std::vector<std::string> out;
    for (auto& e : EventsNamed("playon")) out.push_back(e["action"]);
    return out;
  }
  size_t Results() const { return EventsNamed("result").size(); }
  /// Whether the level's offer ("PlayOn") or lose panel ("Lose") is shown.
  bool Shown(const std::string& panel) const {
    return (panel == "PlayOn" ? level_->playOnPanel : level_->losePanel)->activeSelf();
  }
  LevelManager* level_ = nullptr;
  /// Shows the cards through a presenter that the test closes, watched or not.
  void HoldCards() {
    Sdk().presenter = [this](const HouseCard&, std::function<void()> watched, std::function<void()> closed) {
      watch_ = std::move(watched);
      close_ = std::move(closed);
    };
  }
  std::function<void()> watch_, close_;
};

TEST_F(PlayOnTest, ALossOffersOnlyWithARewardedCardReady) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "card ready" : "no card");
    events.clear();
    LevelManager& level = EnterLosingLevel(ready);
    ASSERT_TRUE(ShootToTheEnd(level));
    EXPECT_EQ(Shown("PlayOn"), ready);
    EXPECT_EQ(Shown("Lose"), !ready) << "without a card the lose panel comes at once";
    EXPECT_EQ(Results(), ready ? 0u : 1u);
    EXPECT_EQ(PlayOnActions(), ready ? std::vector<std::string>{"offered"} : std::vector<std::string>{});
  }
}

TEST_F(PlayOnTest, DeclinedOrRunOutTheOfferGivesTheLosePanel) {
  struct Case {
    const char* what;
    bool decline;
    int framesToLose;  // after the offer opened
  };
  for (const Case& c : {Case{"declined", true, 1}, Case{"run out", false, 5 * 60}}) {
    SCOPED_TRACE(c.what);
    events.clear();
    LevelManager& level = EnterLosingLevel();
    ASSERT_TRUE(ShootToTheEnd(level));
    ASSERT_TRUE(Shown("PlayOn"));
    EXPECT_FLOAT_EQ(level.PlayOnSecondsLeft(), LevelManager::kPlayOnSeconds);
    if (c.decline) level.SkipPlayOn();
    std::vector<std::string> counted;  // the panel's countdown, as it changes
    for (int f = 1; f < c.framesToLose; ++f) {
      const std::string& now = engine->world.Find("Countdown")->GetComponent<Text>()->text;
      if (counted.empty() || counted.back() != now) counted.push_back(now);
      Frames(1);
    }
    if (!c.decline) {
      EXPECT_EQ(counted, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    }
    EXPECT_EQ(Results(), c.decline ? 1u : 0u) << "the offer waits its full length";
    Frames(1);
    EXPECT_EQ(Results(), 1u);
    EXPECT_EQ(EventsNamed("result")[0]["outcome"], "lose");
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Shown("PlayOn"));
    EXPECT_EQ(PlayOnActions(), (std::vector<std::string>{"offered", c.decline ? "declined" : "expired"}));
    level.AcceptPlayOn();  // too late: nothing
    EXPECT_EQ(PlayOnActions().size(), 2u);
  }
}

TEST_F(PlayOnTest, ACardClosedBeforeItsCountdownEndsGivesNothing) {
  LevelManager& level = EnterLosingLevel();
  HoldCards();
  ASSERT_TRUE(ShootToTheEnd(level));
  level.AcceptPlayOn();
  EXPECT_FALSE(Shown("PlayOn"));
  Frames(6 * 60);  // longer than the offer: taking it stopped its clock
  EXPECT_EQ(Results(), 0u);
  ASSERT_TRUE(close_);
  close_();
  Frames(1);
  EXPECT_TRUE(Shown("Lose"));
  EXPECT_EQ(Results(), 1u);
  EXPECT_TRUE(level.shotsRemaining.empty());
  EXPECT_EQ(level.gameState(), GameState::EndScreen);
  EXPECT_EQ(PlayOnActions(), (std::vector<std::string>{"offered", "accepted"}));
}

TEST_F(PlayOnTest, AWatchedCardGivesOneMoreShotThatCanWinAndIsStoredAsAnyWin) {
  LevelManager& level = EnterLosingLevel();
  HoldCards();
  ASSERT_TRUE(ShootToTheEnd(level));
  level.AcceptPlayOn();
  watch_();
  close_();
  Frames(1);
  EXPECT_EQ(PlayOnActions(), (std::vector<std::string>{"offered", "accepted", "rewarded"}));
  EXPECT_EQ(level.shotsRemaining.size(), 2u) << "bonusAmount markers";
  EXPECT_FALSE(Ads().isEligibleForReward) << "the reward is used up";
  EXPECT_FALSE(Shown("PlayOn"));
  EXPECT_FALSE(Shown("Lose"));
  EXPECT_EQ(level.gameState(), GameState::CamFocus);
  ASSERT_TRUE(RunUntil([&] { return level.gameState() == GameState::Awaiting; }, 40));
  // The extra turn: the shot goes, scores, and the enemy is gone by the time it ends.
  ASSERT_TRUE(TapWhenCharged(level));
  level.UpdateScore(1500);
  engine->world.Destroy(engine->world.Find("Enemy"));
  ASSERT_TRUE(RunUntil([&] { return Results() == 1; }, 60 * 60));
  auto result = EventsNamed("result")[0];
  EXPECT_EQ(result["outcome"], "win");
  EXPECT_EQ(result["newRecord"], true);
  EXPECT_EQ(EventsNamed("save").size(), 1u);
  const Level& stored = GameManager::Instance()->GameDataManager->liveData.seasons[0].levels[0];
  EXPECT_EQ(stored.score, result["score"].get<int>());
  EXPECT_EQ(stored.starCount, result["stars"].get<int>());
  EXPECT_GE(result["score"].get<int>(), 1500);
}

TEST_F(PlayOnTest, OneOfferPerAttemptAndARestartGivesANewOne) {
  LevelManager& level = EnterLosingLevel();
  ASSERT_TRUE(ShootToTheEnd(level));
  level.AcceptPlayOn();  // no presenter: watched and closed at once
  Frames(1);
  ASSERT_EQ(level.shotsRemaining.size(), 2u);
  ASSERT_TRUE(RunUntil([&] { return Ads().IsAdAvailable_Rewarded(); }, 60 * 40)) << "the next card loads";
  ASSERT_TRUE(ShootToTheEnd(level));
  EXPECT_TRUE(Shown("Lose")) << "the second loss of the attempt: the lose panel at once";
  EXPECT_FALSE(Shown("PlayOn"));
  EXPECT_EQ(PlayOnActions(), (std::vector<std::string>{"offered", "accepted", "rewarded"}));

  LevelManager& again = EnterAgain();
  ASSERT_TRUE(ShootToTheEnd(again));
  EXPECT_TRUE(Shown("PlayOn")) << "a restart is a new attempt";
  EXPECT_EQ(PlayOnActions().back(), "offered");
}

}  // namespace
}  // namespace vornik
