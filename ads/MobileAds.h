// The primary ad network's SDK layer: initialisation, ad requests with custom targeting extras, and the
// three kinds of ads the game uses (rewarded, interstitial, banner). Every load and show goes to the
// SDK's own thread, which asks the network for a fill, hands the view to the AdStage and reports how
// it ended; the ads' events are raised on that thread, so listeners must hand their work to the main
// thread themselves.
//
//   ads::RewardedAd ad(unitId);
//   ad.OnAdLoaded.Add([] { ... });                     // attach before LoadAd
//   ad.OnUserEarnedReward.Add([](const ads::Reward& r) { ... r.viewTicket ... });
//   ad.LoadAd(ads::AdRequest::Builder().AddExtra("playerID", id).SetAccessToken(token).Build());
//   if (ad.IsLoaded()) ad.Show();
//
// An ad object may be dropped at any time: its load or view goes on and its events still reach the
// listeners attached to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ads/AdEvent.h"
#include "ads/AdFill.h"
#include "ads/AdStage.h"

namespace ads {

class AdWorker;

struct AdRequest {
    std::map<std::string, std::string> extras;  // custom targeting
    // The signed-in player's access token (never an extra): rewarded fills are given only with it.
    std::string accessToken;

    class Builder;
};

class AdRequest::Builder {
  public:
    Builder& AddExtra(std::string key, std::string value) {
        request_.extras[std::move(key)] = std::move(value);
        return *this;
    }
    Builder& SetAccessToken(std::string token) {
        request_.accessToken = std::move(token);
        return *this;
    }
    AdRequest Build() const { return request_; }

  private:
    AdRequest request_;
};

// What a completed rewarded view earned. The network's one-time view ticket proves the view to the
// reward verification.
struct Reward {
    std::string type;
    double amount = 0;
    std::string viewTicket;
};

struct RequestConfiguration {
    bool sameAppKeyEnabled = false;
};

struct InitializationStatus {
    bool networkReachable = false;
    std::string description;
};

class MobileAds {
  public:
    MobileAds() = delete;

    // Whether the app pauses while an ad covers it (a setting of the iOS build; recorded here).
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool AppPausesOnBackground();
    static void SetRequestConfiguration(RequestConfiguration configuration);
    static RequestConfiguration GetRequestConfiguration();
    // Starts the SDK; `completed` runs on the SDK thread once it has checked the network.
    static void Initialize(std::function<void(const InitializationStatus&)> completed);

    // The SDK's thread (tests wait on it to be idle).
    static AdWorker& Worker();
};

namespace detail {
struct FullScreenCore;
struct BannerCore;
}  // namespace detail

// A rewarded or interstitial ad of one unit.
class FullScreenAd {
  protected:
    FullScreenAd(std::string unitId, AdFormat format);
    // First, so the event references below bind to a made core.
    std::shared_ptr<detail::FullScreenCore> core_;

  public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void LoadAd(const AdRequest& request);
    // Finished loading and not shown yet.
    bool IsLoaded() const;
    // Shows the ad when it is loaded; otherwise does nothing.
    void Show();

    AdEvent<>& OnAdLoaded;
    AdEvent<AdError>& OnAdFailedToLoad;
    AdEvent<>& OnAdOpening;
    AdEvent<AdError>& OnAdFailedToShow;
    AdEvent<>& OnAdClosed;
};

class RewardedAd : public FullScreenAd {
  public:
    explicit RewardedAd(std::string unitId);
    AdEvent<Reward>& OnUserEarnedReward;
};

class InterstitialAd : public FullScreenAd {
  public:
    explicit InterstitialAd(std::string unitId);
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Top, Bottom };

// A banner strip; it shows itself once loaded, until destroyed (also when this object goes).
class BannerView {
    std::shared_ptr<detail::BannerCore> core_;  // first, so the event references bind to it

  public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Destroy();

    AdEvent<>& OnAdLoaded;
    AdEvent<AdError>& OnAdFailedToLoad;
    AdEvent<>& OnAdOpening;
    AdEvent<>& OnAdClosed;
};

}  // namespace ads
