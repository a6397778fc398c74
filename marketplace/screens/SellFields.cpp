// SellFields: the handlers of the five linked inputs and the posting check.
#include "marketplace/screens/SellFields.h"

#include <algorithm>
#include <cmath>

namespace Halvorn {

// Keeps the sell form's five inputs in step and checks them before posting. Each handler parses
// the text it is given, reads the related fields from the form and writes the value that follows
// from them; where a needed number cannot be parsed, the dependent field stays as it was. The
// fields themselves hold the numbers, so Check reads them afresh instead of relying on earlier
// results.
void SellFields::QuantityChanged(const std::string& text) {
    const std::optional<float> q = culture_.ParseFloat(text);
    const std::optional<float> a = culture_.ParseFloat(available);
    if (!q || !a) {
        return;
    }
    if (*q > *a) {
        f_.quantity.SetText(available);
    }
    const float quantity = std::min(*q, *a);
    // Compares texts, not numbers, so it must follow the correction above, which copies the held
    // text exactly. With 12 held, 20 becomes "12" and the mark is on; a per-item price of 2.5 then
    // gives a total of 30.
    atMaximum = f_.quantity.Text() == available;
    if (const std::optional<float> bi = Read(f_.buyoutItem)) {
        Write(f_.totalBuyout, quantity * *bi);
    }
    if (const std::optional<float> si = Read(f_.startingBidItem)) {
        Write(f_.totalStartingBid, quantity * *si);
    }
}

void SellFields::BuyoutItemChanged(const std::string& text) {
    if (text.empty()) {
        f_.totalBuyout.SetText("0");
        return;
    }
    const std::optional<float> bi = culture_.ParseFloat(text);
    const std::optional<float> q = Read(f_.quantity);
    if (bi && q) {
        Write(f_.totalBuyout, *bi * *q);
    }
}

void SellFields::StartingBidItemChanged(const std::string& text) {
    if (text.empty()) {
        f_.totalStartingBid.SetText("0");
        return;
    }
    const std::optional<float> si = culture_.ParseFloat(text);
    const std::optional<float> bi = Read(f_.buyoutItem);
    // Without a readable buyout there is nothing to cap the bid with, so its total stays unchanged
    // too.
    if (!si || !bi) {
        return;
    }
    if (*si > *bi) {
        f_.startingBidItem.SetText(f_.buyoutItem.Text());
    }
    // The parsed bid still holds the typed number after the field is corrected, hence the minimum:
    // a bid of 8 against a buyout of 5, times 3 items, gives 15.
    if (const std::optional<float> q = Read(f_.quantity)) {
        Write(f_.totalStartingBid, std::min(*si, *bi) * *q);
    }
}

void SellFields::TotalBuyoutChanged(const std::string& text) {
    const std::optional<float> bt = culture_.ParseFloat(text);
    const std::optional<float> q = Read(f_.quantity);
    // A quantity of zero would divide by zero. A total of 10 for 3 items writes 3.33 per item, and
    // this handler leaves the total as typed.
    if (bt && q && *q != 0) {
        Write(f_.buyoutItem, *bt / *q);
    }
}

void SellFields::TotalStartingBidChanged(const std::string& text) {
    const std::optional<float> st = culture_.ParseFloat(text);
    const std::optional<float> q = Read(f_.quantity);
    if (st && q && *q != 0) {
        Write(f_.startingBidItem, *st / *q);
    }
}

void SellFields::Max() {
    f_.quantity.SetText(available);
    atMaximum = true;
}

void SellFields::Reset() {
    f_.quantity.SetText("1");
    f_.buyoutItem.SetText("0");
    f_.startingBidItem.SetText("0");
    f_.totalBuyout.SetText("0");
    f_.totalStartingBid.SetText("0");
}

bool SellFields::Suggest(std::optional<double> median, double bidFraction) {
    // Written as a negated comparison so that a NaN median is turned away as well.
    if (!median || !(*median > 0.0)) {
        return false;
    }
    // The floor keeps tiny prices postable: 0.004 rounds to 0 and is raised to 0.01, since Check
    // refuses prices that are not positive.
    const auto cents = [](double price) { return std::max(0.01, std::round(price * 100.0) / 100.0); };
    const double buyout = cents(*median);
    // A median of 12.5 with a fraction of 0.2 gives a buyout of 12.5 and a bid of 10. The clamp
    // keeps the fraction between 0 and 1.
    const double bid = std::min(buyout, cents(*median * (1.0 - std::clamp(bidFraction, 0.0, 1.0))));
    Write(f_.buyoutItem, float(buyout));
    Write(f_.startingBidItem, float(bid));
    // Written by the form, not left by the player: the totals follow here.
    BuyoutItemChanged(f_.buyoutItem.Text());
    // Needs the buyout field already written, because the bid is capped by what that field holds.
    StartingBidItemChanged(f_.startingBidItem.Text());
    return true;
}

void SellFields::Open(const std::string& held) {
    available = held;
    f_.quantity.SetText("1");
    atMaximum = f_.quantity.Text() == available;
}

SellCheck SellFields::Check() const {
    const std::optional<float> bi = Read(f_.buyoutItem);
    const std::optional<float> si = Read(f_.startingBidItem);
    // An empty result carries neither offer nor message, so the form stays silent.
    if (!bi || !si || *bi <= 0 || *si <= 0) {
        return {};
    }
    const std::optional<std::int32_t> q = culture_.ParseWhole(f_.quantity.Text());
    const std::optional<std::int32_t> a = culture_.ParseWhole(available);
    // Tested first to pick the more specific message: with 5 held, 6 is reported as too many,
    // while 0 or an unreadable quantity falls through to the whole-number message.
    if (q && a && *q > *a) {
        return {std::nullopt, kSellMoreThanHeldMessage};
    }
    if (!q || *q < 1 || !a) {
        return {std::nullopt, kSellWholeNumberMessage};
    }
    return {SellOffer{*q, *si, *bi}, {}};
}

}  // namespace Halvorn
