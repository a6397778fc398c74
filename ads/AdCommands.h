// AdCommands: the command strings both ad managers accept through ButtonClick, and two status-text
// names kept from the scene wiring (not used). Each manager inherits them, so AdManager::SHOW_REWARDED_AD
// and AdNetworkManagement::SHOW_REWARDED_AD are the same string.
#pragma once

#include <string_view>

namespace ads {

struct AdCommands {
    static constexpr std::string_view AD_STATUS_TEXT = "AdStatusText";
    static constexpr std::string_view AD_LEFT_COUNT_TEXT = "AdLeftCountText";
    static constexpr std::string_view SHOW_APP_OPEN_AD = "ShowAppOpenAd";
    static constexpr std::string_view REQUEST_APP_OPEN_AD = "RequestAppOpenAd";
    static constexpr std::string_view REQUEST_REWARDED_AD = "RequestRewardedAd";
    static constexpr std::string_view SHOW_REWARDED_AD = "ShowRewardedAd";
    static constexpr std::string_view REQUEST_INTERSTITIAL_AD = "RequestInterstitialAd";
    static constexpr std::string_view SHOW_INTERSTITIAL_AD = "ShowInterstitialAd";
    static constexpr std::string_view REQUEST_TOP_BANNER_AD = "RequestTopBannerAd";
    static constexpr std::string_view REQUEST_BOTTOM_BANNER_AD = "RequestBottomBannerAd";
    static constexpr std::string_view DESTROY_BANNER_AD = "DestroyBannerAd";
};

}  // namespace ads
