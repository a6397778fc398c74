// The second SDK layer: every call is a job on the SDK thread, so loads, shows and banner changes keep
// their order; the state below is touched only there (the flag of IsInitialized also from the caller).
#include "ads/VideoAds.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "ads/AdServer.h"
#include "ads/AdStage.h"
#include "ads/AdWorker.h"

namespace ads {
namespace {

// Full-screen ads pass through three stages here: Load stores a fill under its placement, Show
// takes it out, reports it as shown and hands it to the AdStage, and the outcome comes back as a
// new job that runs Finished. Load and Show report a failure until Initialize has succeeded and
// set `ready`; the banner calls do not look at it. The player id and access token are read when a
// fill is requested, so they must be set before the load that is to carry them. Listeners and
// callbacks are called from inside the jobs.
struct SdkState {
    // Set by the first Initialize call whatever comes of it; `ready` tells whether it succeeded.
    std::atomic<bool> initializeCalled{false};
    bool ready = false;  // initialised and the network reachable
    std::string playerId;
    std::string accessToken;
    // One full-screen fill per placement, removed when it is shown.
    std::map<std::string, AdFill> loaded;
    std::map<std::string, AdFill> banners;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    // 0 means that no banner is up; NextBannerId starts far above it.
    std::uint64_t shownBanner = 0;
    // Kept while the banner is up, because HideBanner needs its hideCallback.
    BannerOptions shownBannerOptions;
    bool showing = false;
};

// The caller's thread and the SDK thread may both get here first; C++ initialises a local static
// once even then.
SdkState& State() {
    // Never destroyed: the SDK threads may still use it while the process ends.
    static SdkState& state = *new SdkState;
    return state;
}

// Banner ids of this network, apart from the primary network's.
std::uint64_t NextBannerId() {
    // The first id handed out is 2^62 + 1. A plain counter is enough, since only ShowBanner's job
    // on the SDK thread uses it.
    static std::uint64_t last = std::uint64_t{1} << 62;
    return ++last;
}

bool IsGameId(const std::string& gameId) {
    // "5120397" passes; "512039" is too short and "512039a" has a letter.
    return gameId.size() == 7 &&
           std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Placements are named by their kind, as the network's dashboard names them.
AdFormat FullScreenFormatOf(const std::string& placementId) {
    // The search is case-sensitive, and a name without the word counts as an interstitial:
    // "Rewarded_Android" is rewarded, "rewarded_Android" is not.
    return placementId.find("Rewarded") != std::string::npos ? AdFormat::Rewarded : AdFormat::Interstitial;
}

LoadError LoadErrorOf(AdFailure failure) {
    switch (failure) {
        case AdFailure::NoFill:
            return LoadError::NoFill;
        case AdFailure::InvalidRequest:
            return LoadError::InvalidArgument;
        // Both become InternalError; the message passed beside the code still tells them apart.
        case AdFailure::Network:
        case AdFailure::Server:
            return LoadError::InternalError;
        case AdFailure::InvalidResponse:
            return LoadError::Unknown;
    }
    return LoadError::Unknown;
}

template <class Listener, class Call>
void Tell(const std::weak_ptr<Listener>& listener, Call call) {
    // lock() gives a shared pointer that keeps the listener alive until the call returns; for an
    // ended or empty one it gives null and nothing is called.
    if (auto alive = listener.lock()) {
        call(*alive);
    }
}

void Finished(const std::string& placementId, const AdFill& fill, AdViewOutcome outcome,
              const std::weak_ptr<ShowListener>& listener) {
    // Cleared before the outcomes part ways, so each of them frees the stage. Left set, it would
    // make later Show calls fail with AlreadyShowing.
    State().showing = false;
    if (outcome == AdViewOutcome::NotShown) {
        Tell(listener, [&](ShowListener& l) {
            l.OnShowFailure(placementId, ShowError::VideoPlayerError, "the video could not be played");
        });
        return;
    }
    // An ad closed early is not reported to the server as completed and brings an empty ticket.
    if (outcome == AdViewOutcome::Closed) {
        Tell(listener,
             [&](ShowListener& l) { l.OnShowComplete(placementId, ShowCompletionState::Skipped, ""); });
        return;
    }
    // Completion is reported for interstitials as well as rewarded ads. If the report fails, the
    // listener gets Unknown rather than Completed, although the ad ran to its end.
    const CompletionAnswer answer = AdServer::Current()->ReportCompleted(fill.id);
    const auto state = answer.ok ? ShowCompletionState::Completed : ShowCompletionState::Unknown;
    Tell(listener, [&](ShowListener& l) { l.OnShowComplete(placementId, state, answer.viewTicket); });
}

}  // namespace

std::string_view InitializationErrorName(InitializationError error) {
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one; the last return covers values outside the enum. The two functions below work
    // the same way.
    switch (error) {
        case InitializationError::Unknown:
            return "UNKNOWN";
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}

std::string_view LoadErrorName(LoadError error) {
    switch (error) {
        case LoadError::Unknown:
            return "UNKNOWN";
        case LoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case LoadError::InternalError:
            return "INTERNAL_ERROR";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::Timeout:
            return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view ShowErrorName(ShowError error) {
    switch (error) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::NoConnection:
            return "NO_CONNECTION";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
        case ShowError::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

bool VideoAds::IsInitialized() {
    // Already true while the first job is still running, and after it has failed.
    return State().initializeCalled;
}

void VideoAds::Initialize(const std::string& gameId, bool, std::weak_ptr<InitializationListener> listener) {
    // exchange() returns the old value, so of several simultaneous callers just one goes on. A
    // later caller's listener hears nothing.
    if (State().initializeCalled.exchange(true)) {
        return;
    }
    Worker().Post([gameId, listener = std::move(listener)] {
        if (!IsGameId(gameId)) {
            Tell(listener, [](InitializationListener& l) {
                l.OnInitializationFailed(InitializationError::InvalidArgument,
                                         "the game id must be 7 digits");
            });
            return;
        }
        // Probe returns a problem or nothing; nothing means the network was reached.
        if (const auto problem = AdServer::Current()->Probe()) {
            Tell(listener, [&](InitializationListener& l) {
                l.OnInitializationFailed(InitializationError::InternalError, problem->message);
            });
            return;
        }
        State().ready = true;
        Tell(listener, [](InitializationListener& l) { l.OnInitializationComplete(); });
    });
}

void VideoAds::SetPlayerId(std::string playerId) {
    // Being queued, the id applies to loads posted after it; fills already stored are left as they
    // are.
    Worker().Post([playerId = std::move(playerId)] { State().playerId = playerId; });
}

void VideoAds::SetAccessToken(std::string accessToken) {
    Worker().Post([accessToken = std::move(accessToken)] { State().accessToken = accessToken; });
}

void VideoAds::Load(const std::string& placementId, std::weak_ptr<LoadListener> listener) {
    Worker().Post([placementId, listener = std::move(listener)] {
        if (!State().ready) {
            Tell(listener, [&](LoadListener& l) {
                l.OnAdFailedToLoad(placementId, LoadError::InitializeFailed, "not initialized");
            });
            return;
        }
        // The request is answered within the job, so jobs queued behind it wait until it returns.
        FillAnswer answer = AdServer::Current()->RequestFill(
            {placementId, FullScreenFormatOf(placementId), State().playerId, State().accessToken});
        if (!answer.fill) {
            Tell(listener, [&](LoadListener& l) {
                l.OnAdFailedToLoad(placementId, LoadErrorOf(answer.error.failure), answer.error.message);
            });
            return;
        }
        // Replaces an unshown fill of the same placement. A failed load returns before this line
        // and leaves the older fill usable.
        State().loaded[placementId] = std::move(*answer.fill);
        Tell(listener, [&](LoadListener& l) { l.OnAdLoaded(placementId); });
    });
}

void VideoAds::Show(const std::string& placementId, std::weak_ptr<ShowListener> listener) {
    Worker().Post([placementId, listener = std::move(listener)] {
        SdkState& state = State();
        const auto fail = [&](ShowError error, const std::string& message) {
            Tell(listener, [&](ShowListener& l) { l.OnShowFailure(placementId, error, message); });
        };
        if (!state.ready) {
            return fail(ShowError::NotInitialized, "not initialized");
        }
        // Tested before the fill is looked up, so a refused Show does not use up the loaded ad.
        if (state.showing) {
            return fail(ShowError::AlreadyShowing, "another ad is showing");
        }
        const auto found = state.loaded.find(placementId);
        if (found == state.loaded.end()) {
            return fail(ShowError::NotReady, "placement " + placementId + " is not ready");
        }
        // Copied first, because erase() destroys the map entry. The fill is spent from here on,
        // even if the report below fails, and the placement needs a new Load.
        const AdFill fill = found->second;
        state.loaded.erase(found);
        if (const auto problem = AdServer::Current()->ReportShown(fill.id)) {
            return fail(
                problem->failure == AdFailure::Network ? ShowError::NoConnection : ShowError::InternalError,
                problem->message);
        }
        state.showing = true;
        Tell(listener, [&](ShowListener& l) { l.OnShowStart(placementId); });
        // The outcome is posted back to the worker, so Finished touches the state on the SDK
        // thread and runs after this job. The captures are copies, since this job's locals may be
        // gone by then.
        AdStage::PresentFullScreen(fill, [placementId, fill, listener](AdViewOutcome outcome) {
            Worker().Post(
                [placementId, fill, listener, outcome] { Finished(placementId, fill, outcome, listener); });
        });
    });
}

void VideoAds::SetBannerPosition(BannerPosition position) {
    // Read by the next ShowBanner; a banner already up does not move.
    Worker().Post([position] { State().bannerPosition = position; });
}

void VideoAds::LoadBanner(const std::string& placementId, BannerLoadOptions options) {
    Worker().Post([placementId, options = std::move(options)] {
        FillAnswer answer = AdServer::Current()->RequestFill(
            {placementId, AdFormat::Banner, State().playerId, State().accessToken});
        if (!answer.fill) {
            // Callbacks may be left unset, and calling an empty std::function throws, hence the
            // test.
            if (options.errorCallback) {
                options.errorCallback(answer.error.message);
            }
            return;
        }
        State().banners[placementId] = std::move(*answer.fill);
        if (options.loadCallback) {
            options.loadCallback();
        }
    });
}

void VideoAds::ShowBanner(const std::string& placementId, BannerOptions options) {
    Worker().Post([placementId, options = std::move(options)] {
        SdkState& state = State();
        const auto found = state.banners.find(placementId);
        if (found == state.banners.end()) {
            return;
        }
        state.shownBanner = NextBannerId();
        state.shownBannerOptions = options;
        const BannerPlace place =
            state.bannerPosition == BannerPosition::TopCenter ? BannerPlace::Top : BannerPlace::Bottom;
        // The fill stays in `banners`, so after a plain hide the same placement can be shown again
        // without a load.
        AdStage::ShowBanner(state.shownBanner, found->second, place);
        if (options.showCallback) {
            options.showCallback();
        }
    });
}

void VideoAds::HideBanner(bool destroy) {
    Worker().Post([destroy] {
        SdkState& state = State();
        if (state.shownBanner != 0) {
            // exchange() takes the id and leaves 0, so a second hide finds nothing to do; the
            // options below are emptied the same way before their callback runs.
            AdStage::HideBanner(std::exchange(state.shownBanner, 0));
            if (auto hidden = std::exchange(state.shownBannerOptions, {}).hideCallback) {
                hidden();
            }
        }
        // Applies even when no banner is up, and drops the loaded banners of all placements.
        if (destroy) {
            state.banners.clear();
        }
    });
}

AdWorker& VideoAds::Worker() {
    // Never destroyed, like the platform's own SDK threads: its jobs may still run while the process
    // ends.
    static AdWorker& worker = *new AdWorker;
    return worker;
}

void VideoAds::ResetForTests() {
    // The first wait lets earlier jobs finish, and the second makes sure the reset has run before
    // the flag is cleared on the calling thread.
    Worker().WaitIdle();
    Worker().Post([] {
        SdkState& state = State();
        state.ready = false;
        state.playerId.clear();
        state.accessToken.clear();
        state.loaded.clear();
        state.banners.clear();
        state.bannerPosition = BannerPosition::BottomCenter;
        state.shownBanner = 0;
        state.shownBannerOptions = {};
        state.showing = false;
    });
    Worker().WaitIdle();
    State().initializeCalled = false;
}

}  // namespace ads
