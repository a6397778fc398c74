// The primary SDK layer: fills fetched and views reported on the SDK thread, ads put on screen by the
// AdStage, events raised on the SDK thread.
#include "ads/MobileAds.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "ads/AdServer.h"
#include "ads/AdWorker.h"

namespace ads {
namespace detail {

// Carries ads from request to final event. The public ad objects are thin handles on a shared
// core; their calls post jobs that hold the core, so work goes on after the handle is dropped. A
// full-screen ad stores its fill until Show takes it, reports the view, goes to the stage on the
// main thread and returns to the worker with the outcome. A banner goes to the stage as soon as
// its fill arrives. Each core's mutex guards what the caller's thread and the worker share.
struct FullScreenCore : std::enable_shared_from_this<FullScreenCore> {
    FullScreenCore(std::string unit, AdFormat format) : unit(std::move(unit)), format(format) {}

    const std::string unit;
    const AdFormat format;
    AdEvent<> loaded;
    AdEvent<AdError> failedToLoad;
    AdEvent<> opening;
    AdEvent<AdError> failedToShow;
    AdEvent<> closed;
    AdEvent<Reward> earnedReward;

    mutable std::mutex mutex;
    std::optional<AdFill> fill;  // loaded and not shown yet

    void Load(const std::string& playerId, const std::string& accessToken) {
        FillAnswer answer = AdServer::Current()->RequestFill({unit, format, playerId, accessToken});
        if (!answer.fill) {
            failedToLoad.Raise(answer.error);
            return;
        }
        {
            std::lock_guard lock(mutex);
            fill = std::move(answer.fill);
        }
        // Raised after the lock is released, since a listener may call IsLoaded or Show, which
        // take the same mutex. The fill is stored first so that such a listener can find it.
        loaded.Raise();
    }

    void Show(const AdFill& shown) {
        if (auto error = AdServer::Current()->ReportShown(shown.id)) {
            failedToShow.Raise(*error);
            return;
        }
        opening.Raise();
        // The stage answers on the main thread, but reporting a completion blocks, so the outcome
        // is posted back to the worker. Holding self keeps the core and its events alive if the ad
        // object is dropped during the view.
        AdStage::PresentFullScreen(shown, [self = shared_from_this(), shown](AdViewOutcome outcome) {
            MobileAds::Worker().Post([self, shown, outcome] { self->Finished(shown, outcome); });
        });
    }

    void Finished(const AdFill& shown, AdViewOutcome outcome) {
        // A refused ad ends with failedToShow and no closed event, although opening has already
        // been raised; the other two outcomes end with closed.
        if (outcome == AdViewOutcome::NotShown) {
            failedToShow.Raise({AdFailure::InvalidRequest, "the ad could not be put on screen"});
            return;
        }
        if (outcome == AdViewOutcome::Completed) {
            const CompletionAnswer answer = AdServer::Current()->ReportCompleted(shown.id);
            // The reward is raised before closed, and only for a completed rewarded view the
            // server accepted. An early close or a refused completion raises closed alone.
            if (answer.ok && format == AdFormat::Rewarded) {
                earnedReward.Raise({"coins", 1, answer.viewTicket});
            }
        }
        closed.Raise();
    }
};

struct BannerCore {
    BannerCore(std::string unit, AdPosition position) : unit(std::move(unit)), position(position) {}

    static inline std::atomic<std::uint64_t> lastId{0};
    // Counts from 1, so no banner shares the 0 that a stage's bannerId_ holds before its first
    // banner.
    const std::uint64_t id = ++lastId;
    const std::string unit;
    const AdPosition position;
    AdEvent<> loaded;
    AdEvent<AdError> failedToLoad;
    AdEvent<> opening;
    AdEvent<> closed;
    // Held while the banner is handed to the stage or taken off it, so a hide never overtakes a show.
    std::mutex mutex;
    bool destroyed = false;

    void Load(const std::string& playerId, const std::string& accessToken) {
        FillAnswer answer = AdServer::Current()->RequestFill({unit, AdFormat::Banner, playerId, accessToken});
        if (!answer.fill) {
            failedToLoad.Raise(answer.error);
            return;
        }
        {
            std::lock_guard lock(mutex);
            // Destroy may have run while the fill was being fetched. Its hide is already queued,
            // so a banner shown now would have nothing left to take it down.
            if (destroyed) {
                return;
            }
            AdStage::ShowBanner(id, *answer.fill,
                                position == AdPosition::Top ? BannerPlace::Top : BannerPlace::Bottom);
        }
        // Outside the lock, so a listener may call Destroy, which takes the same mutex.
        loaded.Raise();
    }
};

}  // namespace detail

namespace {

struct SdkOptions {
    std::mutex mutex;
    bool pauseOnBackground = false;
    RequestConfiguration configuration;
};

SdkOptions& Options() {
    // Never destroyed: the SDK threads may still use it while the process ends.
    static SdkOptions& options = *new SdkOptions;
    return options;
}

// Picks out the one extra that reaches the fill request. Without a "playerID" entry the result is
// empty, the same as before sign-in.
std::string PlayerOf(const AdRequest& request) {
    const auto found = request.extras.find("playerID");
    return found != request.extras.end() ? found->second : "";
}

}  // namespace

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    std::lock_guard lock(Options().mutex);
    Options().pauseOnBackground = pause;
}

bool MobileAds::AppPausesOnBackground() {
    std::lock_guard lock(Options().mutex);
    return Options().pauseOnBackground;
}

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
    std::lock_guard lock(Options().mutex);
    Options().configuration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    std::lock_guard lock(Options().mutex);
    return Options().configuration;
}

// Returns at once; the probe blocks on the worker, so loads posted later wait behind it.
// `completed` is called without a check and must hold a function.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> completed) {
    Worker().Post([completed = std::move(completed)] {
        const auto problem = AdServer::Current()->Probe();
        completed({!problem.has_value(), problem ? problem->message : "ready"});
    });
}

AdWorker& MobileAds::Worker() {
    // Never destroyed, like the platform's own SDK threads: its jobs may still run while the process
    // ends.
    static AdWorker& worker = *new AdWorker;
    return worker;
}

FullScreenAd::FullScreenAd(std::string unitId, AdFormat format)
    : core_(std::make_shared<detail::FullScreenCore>(std::move(unitId), format)),
      OnAdLoaded(core_->loaded),
      OnAdFailedToLoad(core_->failedToLoad),
      OnAdOpening(core_->opening),
      OnAdFailedToShow(core_->failedToShow),
      OnAdClosed(core_->closed) {}

void FullScreenAd::LoadAd(const AdRequest& request) {
    {
        // Dropped on the caller's thread, so the old fill cannot be shown while the new load waits
        // its turn on the worker.
        std::lock_guard lock(core_->mutex);
        core_->fill.reset();
    }
    MobileAds::Worker().Post([core = core_, player = PlayerOf(request), token = request.accessToken] {
        core->Load(player, token);
    });
}

bool FullScreenAd::IsLoaded() const {
    std::lock_guard lock(core_->mutex);
    return core_->fill.has_value();
}

void FullScreenAd::Show() {
    std::optional<AdFill> shown;
    {
        std::lock_guard lock(core_->mutex);
        // Taking the fill out under the lock lets one fill be shown only once: a second Show finds
        // none and does nothing until another load succeeds.
        shown = std::exchange(core_->fill, std::nullopt);
    }
    if (shown) {
        MobileAds::Worker().Post([core = core_, fill = std::move(*shown)] { core->Show(fill); });
    }
}

RewardedAd::RewardedAd(std::string unitId)
    : FullScreenAd(std::move(unitId), AdFormat::Rewarded), OnUserEarnedReward(core_->earnedReward) {}

InterstitialAd::InterstitialAd(std::string unitId)
    : FullScreenAd(std::move(unitId), AdFormat::Interstitial) {}

// The AdSize is not used; the stage's banner template and BannerHeight settle how the strip looks
// and where it sits.
BannerView::BannerView(std::string unitId, AdSize, AdPosition position)
    : core_(std::make_shared<detail::BannerCore>(std::move(unitId), position)),
      OnAdLoaded(core_->loaded),
      OnAdFailedToLoad(core_->failedToLoad),
      OnAdOpening(core_->opening),
      OnAdClosed(core_->closed) {}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    MobileAds::Worker().Post([core = core_, player = PlayerOf(request), token = request.accessToken] {
        core->Load(player, token);
    });
}

void BannerView::Destroy() {
    std::lock_guard lock(core_->mutex);
    // Only the first call queues a hide, so the destructor adds nothing after an explicit Destroy.
    // If this banner never reached the stage, its id matches nothing there and the hide has no
    // effect.
    if (!std::exchange(core_->destroyed, true)) {
        AdStage::HideBanner(core_->id);
    }
}

}  // namespace ads
