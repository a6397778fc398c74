// AdStage: the inbox of the SDK threads and the ads built from the templates.
#include "ads/AdStage.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "marketplace/client/JobQueue.h"

namespace ads {
namespace {

// Puts ads requested from other threads on screen. The static calls queue jobs in one shared
// inbox, and Update drains it on the main thread, where a job builds or removes an object through
// the current stage. Ads are held by handle and looked up in the scene anew each time, so one that
// has gone reads as none.
constexpr float kScreenHalfHeight = 480.0f;

Halvorn::JobQueue& Inbox() {
    // Never destroyed: the SDK threads may still use it while the process ends.
    static Halvorn::JobQueue& inbox = *new Halvorn::JobQueue;
    return inbox;
}

}  // namespace

void AdStage::PresentFullScreen(AdFill fill, AdViewFinished finished) {
    Inbox().Add([fill = std::move(fill), finished = std::move(finished)]() mutable {
        // The stage is looked up when the job runs, not when it is queued, as it may have gone in
        // between; the caller still gets an outcome.
        if (instance == nullptr) {
            finished(AdViewOutcome::NotShown);
            return;
        }
        instance->Present(fill, std::move(finished));
    });
}

void AdStage::ShowBanner(std::uint64_t bannerId, AdFill fill, BannerPlace place) {
    Inbox().Add([bannerId, fill = std::move(fill), place] {
        if (instance != nullptr) {
            instance->PutBanner(bannerId, fill, place);
        }
    });
}

void AdStage::HideBanner(std::uint64_t bannerId) {
    Inbox().Add([bannerId] {
        if (instance != nullptr) {
            instance->RemoveBanner(bannerId);
        }
    });
}

void AdStage::Awake() {
    instance = this;
}

void AdStage::OnDestroy() {
    // A newer stage may have taken over in its own Awake, and the end of the old one must not
    // clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void AdStage::Update() {
    Inbox().Drain();
}

AdView* AdStage::FullScreenAd() const {
    engine::GameObject* object = GetScene().Get(fullScreen_);
    return object != nullptr ? object->GetComponent<AdView>() : nullptr;
}

AdView* AdStage::Banner() const {
    engine::GameObject* object = GetScene().Get(banner_);
    return object != nullptr ? object->GetComponent<AdView>() : nullptr;
}

void AdStage::Present(const AdFill& fill, AdViewFinished finished) {
    const engine::TemplateRef& templ =
        fill.format == AdFormat::Rewarded ? RewardedTemplate : InterstitialTemplate;
    // Checked before Instantiate, because the new handle would overwrite that of the ad still on
    // screen.
    if (FullScreenAd() != nullptr) {
        finished(AdViewOutcome::NotShown);
        return;
    }
    fullScreen_ = GetScene().Instantiate(templ, Handle(), {0.0f, 0.0f});
    AdView* view = FullScreenAd();
    if (view == nullptr) {
        engine::LogError("AdStage: template \"" + templ.name + "\" has no AdView");
        finished(AdViewOutcome::NotShown);
        return;
    }
    view->Begin(fill, std::move(finished));
}

void AdStage::PutBanner(std::uint64_t bannerId, const AdFill& fill, BannerPlace place) {
    if (engine::GameObject* old = GetScene().Get(banner_)) {
        GetScene().Destroy(old->Handle());
    }
    // The strip's centre lies half its height in from the edge: at the default 84, y is 480 - 42 =
    // 438 at the top and -438 at the bottom.
    const float y = (kScreenHalfHeight - BannerHeight / 2) * (place == BannerPlace::Top ? 1.0f : -1.0f);
    banner_ = GetScene().Instantiate(BannerTemplate, Handle(), {0.0f, y});
    bannerId_ = bannerId;
    bannerPlace_ = place;
    if (AdView* view = Banner()) {
        view->Begin(fill, {});
    }
}

void AdStage::RemoveBanner(std::uint64_t bannerId) {
    // If banner 2 has replaced banner 1, a late hide of 1 finds bannerId_ at 2 and stops here.
    if (bannerId != bannerId_) {
        return;
    }
    GetScene().Destroy(banner_);
    banner_ = {};
}

}  // namespace ads
