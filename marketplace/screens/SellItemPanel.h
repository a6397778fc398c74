// SellItemPanel: the sell form for one holding: quantity, buyout and starting bid per item and their
// totals (SellFields), the duration, the confirmation panel, and the posting of the auction. A refused
// auction (the service answered without a lot) is not shown as posted.
#pragma once

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ChoiceList.h"
#include "engine/ui/TextInput.h"
#include "marketplace/client/ItemRecords.h"
#include "marketplace/screens/InputTextField.h"
#include "marketplace/screens/PriceChart.h"
#include "marketplace/screens/SellFields.h"

namespace Halvorn {

class SellItem;

// The auction duration sent for a duration option: 1, 3 or 7 (any other option: 1).
std::int32_t AuctionDurationOf(int option);

class SellItemPanel : public engine::Component {
  public:
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> balanceText;
    engine::ComponentRef<engine::Image> itemImage;
    engine::ComponentRef<engine::TextLabel> qtyValueText;
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> totalItemsValueText;
    engine::ComponentRef<engine::TextInput> itemsSoldValueInputField;
    engine::ComponentRef<engine::TextInput> buyoutItemValueInputField;
    engine::ComponentRef<engine::TextInput> totalBuyoutValueInputField;
    engine::ComponentRef<engine::TextInput> startingBidItemValueInputField;
    engine::ComponentRef<engine::TextInput> totalBidValueInputField;
    engine::ComponentRef<engine::ChoiceList> sellDurationDropdown;
    engine::ComponentRef<engine::Button> confirmButton;
    engine::ComponentRef<engine::Button> resetAllButton;
    engine::ComponentRef<engine::Image> MaxSignObj;
    engine::SpriteRef MaxTrueSign;
    engine::SpriteRef MaxFalseSign;
    engine::ComponentRef<engine::TextLabel> QtyWithNameTxt;
    engine::ComponentRef<engine::TextLabel> messageText;  // why a quantity cannot be sold
    engine::ObjectRef ConfirmPanel;
    engine::ComponentRef<PriceChart> priceChart;  // the item's 30-day price chart
    float suggestedBidFraction = 0.2f;            // the suggested start bid lies this fraction below

    void Start() override;  // subscribes to the inputs, once
    void Open(const SellItem& row);
    void MaxButton();
    // Fills the per-item buyout with the chart's recent median and the start bid a fraction below;
    // with no recent sales nothing is filled and the message line says so.
    void SuggestPriceButton();
    void PostBtnClick();
    void Post();

    SellFields& Fields() { return fields_; }

  private:
    using FieldHandler = void (SellFields::*)(const std::string&);
    std::array<std::pair<const engine::ComponentRef<engine::TextInput>*, FieldHandler>, 5> Handlers() const;
    // Applies a field's rule to its text and shows the mark.
    void Settle(FieldHandler handler, const std::string& text);
    // The field the player is still typing into settles, as leaving it would.
    void SettleEditedField();
    void ShowMaxSign();

    Inventory holding_;
    InputTextField q_{itemsSoldValueInputField};
    InputTextField bi_{buyoutItemValueInputField};
    InputTextField bt_{totalBuyoutValueInputField};
    InputTextField si_{startingBidItemValueInputField};
    InputTextField st_{totalBidValueInputField};
    SellFields fields_{SellFieldSet{q_, bi_, bt_, si_, st_}, NumberCulture::Current()};
};

}  // namespace Halvorn
