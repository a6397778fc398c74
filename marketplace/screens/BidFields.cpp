// BidFields: the exchange between the total and its multiple of the minimum bid.
#include "marketplace/screens/BidFields.h"

namespace Halvorn {

void BidFields::TotalChanged(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const std::optional<double> value = culture_.ParseDouble(text);
    if (!value) {
        return;
    }
    if (*value <= bid) {
        total_.SetText(culture_.Format(bid));
    }
    if (const std::optional<double> total = culture_.ParseDouble(total_.Text())) {
        totalBid = *total;
    }
    // Without a minimum there is no multiple to show (a division by zero would write "inf").
    if (bid > 0) {
        multiple_.SetText(culture_.FormatRounded(totalBid / bid, 2));
    }
}

void BidFields::MultipleChanged(const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (const std::optional<double> multiple = culture_.ParseDouble(multiple_.Text())) {
        totalQuantity = *multiple;
    }
    total_.SetText(culture_.FormatRounded(totalQuantity * bid, 2));
}

std::optional<double> BidFields::TypedTotal() const {
    return culture_.ParseDouble(total_.Text());
}

}  // namespace Halvorn
