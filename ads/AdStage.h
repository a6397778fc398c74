// AdStage: where the SDK layers put their ads on screen, like the platform's own ad windows: a banner
// strip at the top or bottom and one full-screen ad (interstitial or rewarded) at a time, each built
// from a template. The SDK threads hand their requests in through a process-wide inbox that the stage
// drains every frame on the main thread; with no stage in the scene, requests wait for one.
#pragma once

#include <cstdint>

#include "ads/AdFill.h"
#include "ads/AdView.h"
#include "engine/core/Component.h"
#include "engine/core/References.h"

namespace engine {
class ComponentRegistry;
}

namespace ads {

enum class BannerPlace { Top, Bottom };

class AdStage : public engine::Component {
  public:
    static inline AdStage* instance = nullptr;

    // Scene fields.
    engine::TemplateRef BannerTemplate;
    engine::TemplateRef InterstitialTemplate;
    engine::TemplateRef RewardedTemplate;
    float BannerHeight = 84.0f;  // 50 of 320 device units across the 540-wide screen

    // Any thread. `finished` runs on the main thread; a second full-screen ad while one is shown, or a
    // missing template, finishes at once with NotShown.
    static void PresentFullScreen(AdFill fill, AdViewFinished finished);
    // Any thread. A banner replaces the one shown; hiding names the banner so a late hide of an old
    // banner leaves a newer one alone.
    static void ShowBanner(std::uint64_t bannerId, AdFill fill, BannerPlace place);
    static void HideBanner(std::uint64_t bannerId);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What is on screen (null when nothing).
    AdView* FullScreenAd() const;
    AdView* Banner() const;
    BannerPlace BannerPosition() const { return bannerPlace_; }

  private:
    void Present(const AdFill& fill, AdViewFinished finished);
    void PutBanner(std::uint64_t bannerId, const AdFill& fill, BannerPlace place);
    void RemoveBanner(std::uint64_t bannerId);

    engine::ObjectHandle fullScreen_;
    engine::ObjectHandle banner_;
    std::uint64_t bannerId_ = 0;
    BannerPlace bannerPlace_ = BannerPlace::Bottom;
};

}  // namespace ads
