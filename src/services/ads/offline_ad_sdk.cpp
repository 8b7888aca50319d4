/*
 * Stands in for an advertising network: loads finish after a set delay, succeed or fail by the
 * settings, and a show puts up a house card. An ad's LoadAd queues a callback through
 * ScheduleLoad; Pump finds the loads that are due and hands their results to post_, which carries
 * them to the ad's handlers. Show goes through Present, which picks the card and gives the
 * presenter callbacks that are posted in the same way. LoadHouseCards reads the cards from JSON,
 * and CardInLanguage swaps their text keys for a language's words.
 */
#include "services/ads/offline_ad_sdk.h"

#include <filesystem>

#include "core/locale/language_template.h"
#include "engine/core/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/template_library.h"

namespace vornik {

namespace {

// Good for one show: shown_ is never reset, so IsLoaded stays false afterwards even if the object
// loads again. It must be owned by a shared_ptr, since LoadAd and Show call shared_from_this.
class OfflineInterstitial : public InterstitialAd, public std::enable_shared_from_this<OfflineInterstitial> {
 public:
  explicit OfflineInterstitial(OfflineAdSdk& sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    // A waiting load does not keep its ad alive. If the owner drops the ad first, the result is
    // discarded and no handler runs.
    std::weak_ptr<OfflineInterstitial> self = shared_from_this();
    sdk_.ScheduleLoad([self](bool ok, const std::string& message) {
      auto ad = self.lock();
      if (!ad || ad->destroyed_) return;
      // Set before the handlers run, so that IsLoaded already answers true inside OnAdLoaded.
      ad->loaded_ = ok;
      if (ok && ad->OnAdLoaded) ad->OnAdLoaded();
      if (!ok && ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(message);
    });
  }
  bool IsLoaded() const override { return loaded_ && !destroyed_ && !shown_; }
  void Show() override {
    if (!IsLoaded()) return;
    shown_ = true;
    if (OnAdOpening) OnAdOpening();
    // An advertisement on screen stays alive until it is closed, whoever dropped it.
    sdk_.Present("interstitial", nullptr, [ad = shared_from_this()] {
      if (ad->OnAdClosed) ad->OnAdClosed();
    });
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
  }

 private:
  OfflineAdSdk& sdk_;
  bool loaded_ = false, shown_ = false, destroyed_ = false;
};

class OfflineRewarded : public RewardedAd, public std::enable_shared_from_this<OfflineRewarded> {
 public:
  explicit OfflineRewarded(OfflineAdSdk& sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&) override {
    std::weak_ptr<OfflineRewarded> self = shared_from_this();
    sdk_.ScheduleLoad([self](bool ok, const std::string& message) {
      auto ad = self.lock();
      if (!ad) return;
      ad->loaded_ = ok;
      if (ok && ad->OnAdLoaded) ad->OnAdLoaded();
      if (!ok && ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(message);
    });
  }
  bool IsLoaded() const override { return loaded_ && !shown_; }
  void Show() override {
    if (!IsLoaded()) {
      // Unlike the interstitial, which ignores such a call, this one reports it.
      if (OnAdFailedToShow) OnAdFailedToShow("not loaded");
      return;
    }
    shown_ = true;
    if (OnAdOpening) OnAdOpening();
    // The reward comes when the card has been watched through its countdown, before
    // it is closed, as a network's rewarded advertisement gives it; a card closed
    // early earns nothing.
    auto ad = shared_from_this();
    sdk_.Present(
        "rewarded",
        [ad] {
          if (ad->OnUserEarnedReward) ad->OnUserEarnedReward({"coins", 1});
        },
        [ad] {
          if (ad->OnAdClosed) ad->OnAdClosed();
        });
  }

 private:
  OfflineAdSdk& sdk_;
  bool loaded_ = false, shown_ = false;
};

}  // namespace

OfflineAdSdk::OfflineAdSdk(std::function<void(std::function<void()>)> post, std::vector<HouseCard> cards)
    : post_(std::move(post)), cards_(std::move(cards)) {
  // Present takes a remainder by cards_.size(), so the list must never be empty; LoadHouseCards
  // returns an empty one on failure.
  if (cards_.empty()) cards_.push_back({"GAME_TITLE", "AD_THANKS_TEXT", "#2d6a4f"});
}

void OfflineAdSdk::Initialize(std::function<void()> onComplete) {
  if (onComplete) post_(std::move(onComplete));
}

std::shared_ptr<InterstitialAd> OfflineAdSdk::CreateInterstitial(const std::string&) {
  return std::make_shared<OfflineInterstitial>(*this);
}

std::shared_ptr<RewardedAd> OfflineAdSdk::CreateRewarded(const std::string&) {
  return std::make_shared<OfflineRewarded>(*this);
}

void OfflineAdSdk::ScheduleLoad(std::function<void(bool, const std::string&)> done) {
  // A due time of -1 means not yet timed: the delay counts from the next Pump, which knows the
  // time.
  pending_.push_back({-1, std::move(done)});
}

void OfflineAdSdk::Pump(double realTime) {
  now_ = realTime;
  std::vector<PendingLoad> still;
  for (auto& p : pending_) {
    if (p.due < 0) p.due = realTime + settings.loadSeconds;
    // With loadSeconds 2, a load first seen at 10 is due at 12: a Pump at 11.9 keeps it, one at 12
    // posts it. The small margin absorbs rounding.
    if (realTime + 1e-9 >= p.due) {
      bool ok = !settings.failLoads;
      std::string message = ok ? "" : settings.failureMessage;
      // Posted, not called here: a handler that asks for another load would add to pending_ while
      // this loop walks it.
      post_([done = std::move(p.done), ok, message] { done(ok, message); });
    } else {
      still.push_back(std::move(p));
    }
  }
  pending_ = std::move(still);
}

HouseCard DefaultRewardedCard() {
  HouseCard card;
  card.title = "ADCARD_REWARDED_TITLE";
  card.text = "ADCARD_REWARDED_TEXT";
  card.colour = "#7b2d26";
  card.format = "rewarded";
  card.countdown = 5;
  return card;
}

void OfflineAdSdk::Present(const std::string& format, std::function<void()> watched, std::function<void()> closed) {
  std::vector<const HouseCard*> fitting;
  for (const HouseCard& c : cards_)
    if (c.format == format) fitting.push_back(&c);
  const HouseCard fallback = DefaultRewardedCard();
  const HouseCard* card = nullptr;
  // Cards of a format take turns: two fitting cards show as 0, 1, 0. With none fitting, a rewarded
  // show uses the default card, while an interstitial borrows from the whole list.
  if (format == "rewarded") card = fitting.empty() ? &fallback : fitting[nextRewardedCard_++ % fitting.size()];
  else card = fitting.empty() ? &cards_[nextCard_++ % cards_.size()] : fitting[nextCard_++ % fitting.size()];
  auto posted = [post = post_](std::function<void()> f) -> std::function<void()> {
    // An absent callback stays null, so the presenter can tell that there is no reward to report.
    if (!f) return nullptr;
    return [post, f = std::move(f)] { post(f); };
  };
  if (presenter) {
    presenter(*card, posted(std::move(watched)), posted(std::move(closed)));
  } else {
    // With no presenter the show completes at once, and the reward is posted ahead of the close.
    if (watched) post_(std::move(watched));
    post_(std::move(closed));
  }
}

HouseCard CardInLanguage(const HouseCard& card, const LanguageTemplate& language) {
  HouseCard shown = card;
  // A title or text that is no key of the language stays as written.
  if (const std::string* t = language.Find(card.title)) shown.title = *t;
  if (const std::string* t = language.Find(card.text)) shown.text = *t;
  return shown;
}

std::vector<HouseCard> LoadHouseCards(const std::string& contentRoot) {
  const std::string path = (std::filesystem::path(contentRoot) / "ads" / "house_cards.json").string();
  std::vector<HouseCard> cards;
  try {
    auto j = ReadJsonFile(path, "content/ads/house_cards.json");
    if (!j.is_array()) throw ContentError("content/ads/house_cards.json: /: expected an array of cards");
    for (size_t i = 0; i < j.size(); ++i) {
      const auto& c = j[i];
      if (!c.is_object() || !c.contains("title") || !c["title"].is_string())
        throw ContentError("content/ads/house_cards.json: /" + std::to_string(i) +
                           ": expected {\"title\": …, \"text\": …, \"colour\": …}");
      HouseCard card{c["title"].get<std::string>(), c.value("text", ""), c.value("colour", "#2d6a4f")};
      card.format = c.value("format", "interstitial");
      if (card.format != "interstitial" && card.format != "rewarded")
        throw ContentError("content/ads/house_cards.json: /" + std::to_string(i) +
                           "/format: expected \"interstitial\" or \"rewarded\"");
      card.countdown = c.value("countdown", card.format == "rewarded" ? 5.0 : 0.0);
      if (!(card.countdown >= 0 && card.countdown <= 60))
        throw ContentError("content/ads/house_cards.json: /" + std::to_string(i) +
                           "/countdown: expected seconds from 0 to 60");
      cards.push_back(std::move(card));
    }
  } catch (const std::exception& e) {
    Log(std::string("House cards not loaded: ") + e.what());
    // One bad card discards the whole list, including those already read.
    cards.clear();
  }
  return cards;
}

}  // namespace vornik
