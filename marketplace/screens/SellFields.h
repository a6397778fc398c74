// SellFields: the sell form's linked inputs and its check before posting. Q is the quantity to sell,
// A the quantity held; Bi and Si are the buyout and starting bid per item, Bt and St the same times Q.
// All numbers are single precision; a value worked out from another field is written rounded to cents.
// The form applies the rules when the player leaves a field (or posts), not on every keystroke. Rules:
// - Q above A becomes A; the mark shows whether Q equals A.
// - Bi or Si emptied: its total becomes 0. Si above Bi becomes Bi (a starting bid above the buyout).
// - A per-item price rewrites its total (times Q); a total rewrites its per-item price (divided by Q).
// - The suggested price fills Bi with the recent median and Si a set fraction below it.
// - Posting needs Q to be a whole number from 1 to A (the message line says why otherwise) and positive
//   per-item prices (nothing happens otherwise).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TextField.h"

namespace Halvorn {

inline constexpr const char* kSellMoreThanHeldMessage = "You can't sell more than Total Items.";
inline constexpr const char* kSellWholeNumberMessage = "Enter a whole number of items, at least 1.";

struct SellFieldSet {
    TextField& quantity;          // Q
    TextField& buyoutItem;        // Bi
    TextField& totalBuyout;       // Bt
    TextField& startingBidItem;   // Si
    TextField& totalStartingBid;  // St
};

// What posting would send: per-item prices and a quantity, or the reason it cannot.
struct SellOffer {
    std::int32_t quantity = 0;
    float bid = 0;
    float buyout = 0;
};

struct SellCheck {
    std::optional<SellOffer> offer;  // none: nothing is sent
    std::string message;             // for the form's message line; empty when silent
};

class SellFields {
  public:
    SellFields(SellFieldSet fields, NumberCulture culture) : f_(fields), culture_(culture) {}

    // A: the quantity held, as the form shows it.
    std::string available;
    // Whether Q's text equals A's text: the mark's picture.
    bool atMaximum = false;

    void QuantityChanged(const std::string& text);
    void BuyoutItemChanged(const std::string& text);
    void StartingBidItemChanged(const std::string& text);
    void TotalBuyoutChanged(const std::string& text);
    void TotalStartingBidChanged(const std::string& text);

    // The Max button: Q becomes A.
    void Max();
    // Q "1", prices "0" (the totals follow).
    void Reset();
    // The suggested price: Bi becomes the recent median unit price and Si `bidFraction` below it (0.2:
    // a fifth lower), both to the hundredth and at least 0.01; the totals follow and the player may
    // still change them. No median (no recent sales): nothing changes, and false is returned.
    bool Suggest(std::optional<double> median, double bidFraction);
    // The form opened for a holding of `held`: A and Q "1".
    void Open(const std::string& held);

    SellCheck Check() const;

  private:
    std::optional<float> Read(const TextField& field) const { return culture_.ParseFloat(field.Text()); }
    // A value worked out from another field, rounded to cents as the player reads prices.
    void Write(TextField& field, float value) { field.SetText(culture_.FormatRounded(value, 2)); }

    SellFieldSet f_;
    NumberCulture culture_;
};

}  // namespace Halvorn
