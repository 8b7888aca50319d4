// The advertising queue: loading in the background on real time, topping up to three,
// showing the oldest, failures, and the flags cleared on resume.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_service.h"
#include "services/analytics/analytics_starter.h"
#include "support/game_fixture.h"

namespace vornik {
namespace {

// Each test drives the game frame by frame and judges the manager in two ways: by its public queue
// and flags, and by the "ad" events traced on the way.
class AdManagerTest : public ::testing::Test, protected testing::GameFixture {
 protected:
  // Only the scene is prepared here. Each test calls Launch itself, so it can rewrite the scene
  // first.
  void SetUp() override { content.AddScene(ManagerScene()); }
  // Looked up afresh on each call, since Launch replaces the engine and a kept reference would
  // point into the old one.
  AdManager& Ads() { return *GameManager::Instance()->AdManager; }
  OfflineAdSdk& Sdk() { return *engine->GetSubsystem<AdService>()->offline(); }
  // The fixture runs 60 frames a second; the added 0.5 rounds to the nearest frame, so 2 seconds
  // are 120 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Counts over the whole test: Launch does not clear the recorded events. Rewarded ads are left
  // out.
  int Count(const char* action) {
    int n = 0;
    for (auto& e : EventsNamed("ad")) n += e["action"] == action && e["format"] == "interstitial";
    return n;
  }
};

TEST_F(AdManagerTest, TopsTheQueueUpToThreeWithOneRequestPerTwentySeconds) {
  Launch();
  Frames(1);  // Start: the first request at once
  EXPECT_EQ(Count("requested"), 1);
  EXPECT_FALSE(Ads().IsAdAvailable_Interstitial()) << "nothing before the first load ends";
  Seconds(2);
  EXPECT_TRUE(Ads().IsAdAvailable_Interstitial());
  EXPECT_EQ(Ads().interstitialAdQue.size(), 1u);
  // Requests fall at about 0, 20 and 40 seconds, so by second 62 three have been made and loaded.
  Seconds(20 * 3);
  EXPECT_EQ(Ads().interstitialAdQue.size(), 3u);
  EXPECT_EQ(Count("requested"), 3);
  Seconds(45);
  EXPECT_EQ(Count("requested"), 3) << "no request while three wait";

  Ads().ShowAd_Interstitial();
  EXPECT_EQ(Ads().interstitialAdQue.size(), 2u);
  Frames(1);  // headless: the card is shown and closed at once
  EXPECT_TRUE(Ads().comingFromInterstitial);
  EXPECT_EQ(Count("shown"), 1);
  EXPECT_EQ(Count("closed"), 1);
  // Any stretch of 20 seconds holds one tick, wherever in the period the ad was shown.
  Seconds(20);
  EXPECT_EQ(Count("requested"), 4) << "the next tick replaces the shown one";
}

TEST_F(AdManagerTest, LevelStartPacing) {
  Launch();
  Seconds(70);  // three loaded
  struct Case {
    int every;
    std::vector<bool> shown;  // per level start
  };
  // With 3, the counter runs 1 to 6 and starts 3 and 6 show an ad. Zero switches the ads off and
  // must not end in a division by zero.
  const Case cases[] = {{3, {false, false, true, false, false, true}},
                        {1, {true, true, true}},
                        {0, {false, false, false, false}},
                        {-3, {false, false, true, false, false, true}}};  // 3 is a multiple of -3
  for (const Case& c : cases) {
    Ads().gameCounter = 0;
    Ads().showAdEveryNthGame = c.every;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      Seconds(60);  // keep the queue full
      EXPECT_EQ(Ads().CountLevelStart(), c.shown[i]) << "every " << c.every << ", start " << i + 1;
    }
  }
  // The Nth start with nothing loaded shows nothing, and the chance passes.
  Ads().interstitialAdQue.clear();
  // The next start is then the 3rd, a multiple of 3, so only the empty queue can make the answer
  // false.
  Ads().gameCounter = 2;
  Ads().showAdEveryNthGame = 3;
  EXPECT_FALSE(Ads().CountLevelStart());
  Seconds(3);
  EXPECT_FALSE(Ads().CountLevelStart()) << "the 4th start is not a multiple of 3";
}

TEST_F(AdManagerTest, LoadsSlowerThanTheRequestPeriodQueueEachLoadedObjectOnce) {
  Launch();
  // Set after Launch, which creates a new SDK object, and before the first frame, which makes the
  // first request. That load ends at 25 seconds, after the request at 20, so two loads overlap.
  Sdk().settings.loadSeconds = 25;  // every load ends after the next request was made
  Seconds(120);
  const auto& queue = Ads().interstitialAdQue;
  // At least three, not exactly: the request at 60 seconds sees only the loads that ended at 25
  // and 45, so a fourth ad can still join.
  ASSERT_GE(queue.size(), 3u);
  for (size_t i = 0; i < queue.size(); ++i) {
    EXPECT_TRUE(queue[i]->IsLoaded()) << "queued object " << i;
    for (size_t k = 0; k < i; ++k) EXPECT_NE(queue[i], queue[k]) << "objects " << k << " and " << i;
  }
  int shown = 0;
  // The limit of 10 ends the loop even if showing fails to shorten the queue.
  while (Ads().IsAdAvailable_Interstitial() && shown < 10) {
    Ads().ShowAd_Interstitial();
    Frames(1);  // shown and closed: the closed object is destroyed
    ++shown;
  }
  EXPECT_TRUE(queue.empty()) << "no destroyed object is left waiting";
  Seconds(60);
  EXPECT_TRUE(Ads().IsAdAvailable_Interstitial()) << "loading goes on after the queue was emptied";
}

TEST_F(AdManagerTest, TheTimeScaleDoesNotSlowLoading) {
  Launch();
  // Scale 0 stops game time while frames go on, so a load timed by game time would never end.
  engine->time.SetTimeScale(0);
  Seconds(2);
  EXPECT_TRUE(Ads().IsAdAvailable_Interstitial());
}

TEST_F(AdManagerTest, AFailedLoadIsLoggedAndRetriedAtTheNextTick) {
  Launch();
  Sdk().settings.failLoads = true;
  Sdk().settings.failureMessage = "No fill";
  Seconds(2);
  EXPECT_FALSE(Ads().IsAdAvailable_Interstitial());
  bool logged = false;
  for (auto& e : EventsNamed("log")) logged |= e["text"] == "Ad failed to load: No fill";
  EXPECT_TRUE(logged);
  EXPECT_EQ(Count("failed"), 1);
  Sdk().settings.failLoads = false;
  // The failed load is not repeated at once; the second request waits for the tick at 20 seconds,
  // and its load needs the 2 seconds further down.
  Seconds(20);
  EXPECT_EQ(Count("requested"), 2);
  Seconds(2);
  EXPECT_TRUE(Ads().IsAdAvailable_Interstitial());
}

TEST_F(AdManagerTest, ShowingAnEmptyQueueShowsNothing) {
  Launch();
  Ads().ShowAd_Interstitial();
  Ads().ShowAd_Rewarded();
  Frames(1);
  EXPECT_EQ(Count("shown"), 0);
  EXPECT_FALSE(Ads().comingFromInterstitial);
}

TEST_F(AdManagerTest, RewardsAndTheResumeFlags) {
  Launch();
  Ads().StartRewardedLoading();
  Seconds(2);
  ASSERT_TRUE(Ads().IsAdAvailable_Rewarded());
  // Raised by hand so that both flags are up together and the order in which resumes clear them
  // shows: the reward first, then the interstitial.
  Ads().comingFromInterstitial = true;
  Ads().ShowAd_Rewarded();
  Frames(1);
  EXPECT_TRUE(Ads().isEligibleForReward);
  engine->SetApplicationPaused(true);
  EXPECT_TRUE(Ads().isEligibleForReward) << "nothing happens on pause";
  engine->SetApplicationPaused(false);
  EXPECT_FALSE(Ads().isEligibleForReward);
  EXPECT_TRUE(Ads().comingFromInterstitial) << "one flag per resume";
  engine->SetApplicationPaused(false);
  EXPECT_FALSE(Ads().comingFromInterstitial);
}

TEST_F(AdManagerTest, AHouseCardPresenterClosesWhenThePlayerCloses) {
  Launch();
  Seconds(2);
  std::function<void()> close;
  std::string title;
  // Without a presenter the headless card closes at once. This one keeps the close callback, so
  // the ad stays open until the test calls it.
  Sdk().presenter = [&](const HouseCard& card, std::function<void()>, std::function<void()> closed) {
    title = card.title;
    close = std::move(closed);
  };
  Ads().ShowAd_Interstitial();
  Frames(3);
  EXPECT_FALSE(title.empty());
  EXPECT_FALSE(Ads().comingFromInterstitial) << "still on screen";
  close();
  Frames(1);
  EXPECT_TRUE(Ads().comingFromInterstitial);
}

TEST_F(AdManagerTest, ARewardedCardEarnsItsRewardOnlyWhenWatchedAndReportsItsClose) {
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    Launch();
    Ads().StartRewardedLoading();
    Seconds(2);
    ASSERT_TRUE(Ads().IsAdAvailable_Rewarded());
    std::function<void()> watched, close;
    HouseCard shown;
    Sdk().presenter = [&](const HouseCard& card, std::function<void()> w, std::function<void()> c) {
      shown = card;
      watched = std::move(w);
      close = std::move(c);
    };
    std::vector<bool> eligibleAtClose;
    // Eligibility is read inside the handler, which proves that the reward is settled before the
    // close is reported.
    Ads().rewardedClosed = [&] { eligibleAtClose.push_back(Ads().isEligibleForReward); };
    Ads().ShowAd_Rewarded();
    Frames(1);
    ASSERT_TRUE(close);
    EXPECT_EQ(shown.format, "rewarded") << "a rewarded house card, with its countdown";
    EXPECT_GT(shown.countdown, 0);
    if (watch) watched();
    close();
    Frames(1);
    // Comparing the whole vector checks the number of calls as well as the value: one entry, true
    // if watched and false if closed early.
    EXPECT_EQ(eligibleAtClose, std::vector<bool>{watch}) << "told once, after the reward";
    EXPECT_FALSE(Ads().rewardedClosed) << "the handler is used once";
  }
}

TEST_F(AdManagerTest, AnalyticsStartsOneSecondOfGameTimeAfterItsStart) {
  // Replaces scene 0 before the launch, adding an object with the starter next to the managers.
  content.Write("scenes/scene0.json",
                ManagerScene(R"("saveFileName": "s.dat")", R"({"name": "A", "components": [{"type": "AnalyticsStarter"}]})"));
  Launch();
  engine->time.SetTimeScale(0);
  Seconds(3);
  EXPECT_TRUE(EventsNamed("analytics").empty()) << "game time stands still";
  engine->time.SetTimeScale(1);
  // 59 frames are 0.983 seconds, just short of the delay; two more make 1.017 and pass it.
  Frames(59);
  EXPECT_TRUE(EventsNamed("analytics").empty());
  Frames(2);
  ASSERT_EQ(EventsNamed("analytics").size(), 1u);
  EXPECT_EQ(EventsNamed("analytics")[0]["action"], "initialised");
  Seconds(5);
  EXPECT_EQ(EventsNamed("analytics").size(), 1u) << "once";
}

}  // namespace
}  // namespace vornik
