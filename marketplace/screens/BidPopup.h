// BidPopup: an offer for a whole lot. The total field holds the amount offered, at least the lot's
// current bid; the second field shows it as a multiple of that bid (BidFields). Opening the popup for a
// row sets that minimum from the row's own lot, in every list; confirming sends the typed total.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "marketplace/screens/BidFields.h"
#include "marketplace/screens/InputTextField.h"
#include "marketplace/screens/LotPopup.h"

namespace Halvorn {

class BidPopup : public LotPopup {
  public:
    engine::ComponentRef<engine::TextInput> totalBidInputField;
    engine::ComponentRef<engine::TextInput> totalQuantityInputField;

    void Start() override;  // subscribes to the inputs, once
    void Open(const BuyItem& row);
    void Confirm(const engine::ComponentRef<BuyItem>& row);

    BidFields& Fields() { return fields_; }

  private:
    InputTextField total_{totalBidInputField};
    InputTextField multiple_{totalQuantityInputField};
    BidFields fields_{total_, multiple_, NumberCulture::Current()};
};

}  // namespace Halvorn
