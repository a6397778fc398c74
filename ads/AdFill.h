// AdFill: one ad the network handed out for a unit or placement (what it shows and for how long), the
// kinds of ads, and why a request to the network brought no ad.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ads {

enum class AdFormat { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded": the network's names.
std::string_view AdFormatName(AdFormat format);

struct AdFill {
    std::string id;
    std::string unit;
    AdFormat format = AdFormat::Banner;
    std::string picture;   // sprite name of the creative
    std::string headline;  // the creative's line of text
    double seconds = 0;    // how long the view runs
};

enum class AdFailure {
    NoFill,           // the network had no ad for the unit
    Network,          // no answer: refused, timed out, cut short
    Server,           // the network answered with an error
    InvalidRequest,   // unknown unit, bad format or id
    InvalidResponse,  // an answer that is not a fill
};

std::string_view AdFailureName(AdFailure failure);

struct AdError {
    AdFailure failure = AdFailure::Network;
    std::string message;
};

// A fill, or why there is none.
struct FillAnswer {
    std::optional<AdFill> fill;
    AdError error;
};

// The end of a view reported to the network: a rewarded view earns a one-time view ticket.
struct CompletionAnswer {
    bool ok = false;
    std::string viewTicket;  // empty for views without reward
    AdError error;
};

}  // namespace ads
