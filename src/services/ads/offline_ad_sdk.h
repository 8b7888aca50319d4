#pragma once
// The advertising SDK we ship: no network. A load completes (or, when configured so,
// fails) after a short real-time delay; an "advertisement" is a house card from the
// content shown full-screen with a close control by the front-end's presenter, or
// shown and closed at once when nobody shows cards (the component tests). A rewarded
// advertisement is a rewarded house card: it earns its reward once the player has
// watched it through its countdown, and nothing when closed before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_sdk.h"

namespace vornik {

struct LanguageTemplate;

/// A house card names its texts by key in the language files ("AD_TIP_TITLE"); whoever
/// shows it writes them in the player's language.
struct HouseCard {
  std::string title;
  std::string text;
  std::string colour = "#2d6a4f";
  /// "interstitial" or "rewarded": which advertisements the card stands in for.
  std::string format = "interstitial";
  /// Seconds of real time the card must be watched (rewarded cards).
  double countdown = 0;
};

/// The rewarded card the offline SDK shows when the content holds none.
HouseCard DefaultRewardedCard();

struct OfflineAdSettings {
  double loadSeconds = 1.5;  // real time from LoadAd to the loaded event
  bool failLoads = false;    // tests: every load fails with failureMessage
  std::string failureMessage = "No fill";
};

class OfflineAdSdk : public AdSdk {
 public:
  /// `post` delivers a callback on the main thread (the AdService queue).
  OfflineAdSdk(std::function<void(std::function<void()>)> post, std::vector<HouseCard> cards);

  OfflineAdSettings settings;
  /// Shows a card, calls `watched` once the player has watched it through its
  /// countdown and `closed` when the player closes it. Unset: watched and closed at once.
  std::function<void(const HouseCard&, std::function<void()> watched, std::function<void()> closed)> presenter;

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
  void Pump(double realTime) override;

  // Used by the ad objects.
  void ScheduleLoad(std::function<void(bool ok, const std::string& message)> done);
  /// Shows the next card of `format` (any card when the content has none of it;
  /// the default rewarded card for a rewarded one).
  void Present(const std::string& format, std::function<void()> watched, std::function<void()> closed);

 private:
  struct PendingLoad {
    double due = -1;  // set at the next pump, from its real time
    std::function<void(bool, const std::string&)> done;
  };
  std::function<void(std::function<void()>)> post_;
  std::vector<HouseCard> cards_;
  size_t nextCard_ = 0;
  size_t nextRewardedCard_ = 0;
  std::vector<PendingLoad> pending_;
  double now_ = 0;
};

/// Reads content/ads/house_cards.json: [{"title": KEY, "text": KEY, "colour": "#rrggbb"}];
/// a rewarded card adds "format": "rewarded" and "countdown": seconds.
/// A missing or broken file gives one plain card (the game's name and a thank-you)
/// and a log line.
std::vector<HouseCard> LoadHouseCards(const std::string& contentRoot);

/// The card as the player reads it: the texts of its keys in `language`. A key the
/// language lacks is shown as it is written, so that a card never shows empty.
HouseCard CardInLanguage(const HouseCard& card, const LanguageTemplate& language);

}  // namespace vornik
