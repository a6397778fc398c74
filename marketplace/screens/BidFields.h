// BidFields: the bid popup's two linked inputs. The total is the amount offered for the whole lot and
// never below the lot's current bid (the minimum); the second field shows the total as a multiple of
// that minimum. Leaving one field (or confirming) settles it and rewrites the other, rounded to cents or
// hundredths; a text that is not a number changes nothing.
#pragma once

#include <optional>
#include <string>

#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TextField.h"

namespace Halvorn {

class BidFields {
  public:
    BidFields(TextField& total, TextField& multiple, NumberCulture culture)
        : total_(total), multiple_(multiple), culture_(culture) {}

    // The lot's current bid, below which no total is accepted.
    double bid = 0;
    double totalBid = 0;       // last readable total
    double totalQuantity = 0;  // last readable multiple

    void TotalChanged(const std::string& text);
    void MultipleChanged(const std::string& text);

    // The total to send, or none when the field is empty or not a number.
    std::optional<double> TypedTotal() const;

  private:
    TextField& total_;
    TextField& multiple_;
    NumberCulture culture_;
};

// Whether `balance` covers `price`; both in double precision, an equal balance passes.
inline bool CanAfford(double balance, double price) {
    return balance >= price;
}

}  // namespace Halvorn
