// The second ad network's SDK layer: a video-ad network that works with named placements and reports
// through listener objects. Initialise once with the game's id; load and show placements; one banner
// placement at a chosen position. Listeners are held weakly (an ended listener gets nothing) and are
// called on the SDK's own thread, so they hand their work to the main thread themselves.
//
//   ads::VideoAds::Initialize("5120397", false, initListener);
//   ads::VideoAds::Load("Rewarded_Android", loadListener);
//   ads::VideoAds::Show("Rewarded_Android", showListener);   // OnShowComplete(..., Completed, ticket)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdFill.h"

namespace ads {

class AdWorker;

enum class InitializationError { Unknown, InternalError, InvalidArgument };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Unknown
};
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopCenter, BottomCenter };

std::string_view InitializationErrorName(InitializationError error);
std::string_view LoadErrorName(LoadError error);
std::string_view ShowErrorName(ShowError error);

class InitializationListener {
  public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
  public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener {
  public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    // `viewTicket`: the network's one-time proof of a completed rewarded view (empty otherwise).
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state,
                                const std::string& viewTicket) = 0;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class VideoAds {
  public:
    VideoAds() = delete;

    // True once Initialize has been called (a second call is then ignored).
    static bool IsInitialized();
    // A game id of 7 digits, and a reachable network, complete the initialisation.
    static void Initialize(const std::string& gameId, bool testMode,
                           std::weak_ptr<InitializationListener> listener);
    // The player whose views are credited (server-side verification) and the player's access token
    // (rewarded fills are given only with it); both sent with every fill request.
    static void SetPlayerId(std::string playerId);
    static void SetAccessToken(std::string accessToken);

    static void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener);
    static void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener);

    static void SetBannerPosition(BannerPosition position);
    static void LoadBanner(const std::string& placementId, BannerLoadOptions options);
    // Shows the loaded banner of the placement; nothing when none is loaded.
    static void ShowBanner(const std::string& placementId, BannerOptions options);
    static void HideBanner(bool destroy);

    static AdWorker& Worker();
    // Back to the state before initialisation, once the thread is idle (tests).
    static void ResetForTests();
};

}  // namespace ads
