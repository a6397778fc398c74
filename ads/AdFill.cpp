// Names of ad formats and ad failures.
#include "ads/AdFill.h"

namespace ads {

// Turns ad formats and failures into fixed text; the format names are also what a network answer
// is matched against when it is decoded.
std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "banner";
}

std::string_view AdFailureName(AdFailure failure) {
    switch (failure) {
        case AdFailure::NoFill:
            return "NoFill";
        case AdFailure::Network:
            return "Network";
        case AdFailure::Server:
            return "Server";
        case AdFailure::InvalidRequest:
            return "InvalidRequest";
        case AdFailure::InvalidResponse:
            return "InvalidResponse";
    }
    return "Network";
}

}  // namespace ads
