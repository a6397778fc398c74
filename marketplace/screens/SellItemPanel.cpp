// SellItemPanel: opening the form for a holding, the Max and Post buttons, and posting the auction.
#include "marketplace/screens/SellItemPanel.h"

#include "marketplace/client/Extensions.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/SellItem.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Runs the sell form from opening to posting. Start ties each input to its SellFields handler,
// Open loads a holding and binds the confirm and reset buttons, PostBtnClick puts the question,
// and Post checks the fields and sends the auction. fields_ keeps the linked numbers and holding_
// the item, so both must be set by Open before a post. The function here maps a dropdown option to
// a duration: option 1 gives 3, and an option outside the list gives 1.
std::int32_t AuctionDurationOf(int option) {
    constexpr std::int32_t kDurations[] = {1, 3, 7};
    return option >= 0 && option < 3 ? kDurations[option] : 1;
}

void SellItemPanel::Start() {
    // The handler is copied into the lambda because the loop's pair is gone when the input later
    // reports a change.
    for (const auto& [input, handler] : Handlers()) {
        ListenToNumberInput(*input, [this, handler = handler](const std::string& v) { Settle(handler, v); });
    }
}

// The one table pairing inputs with handlers, shared by Start and SettleEditedField, so an input
// added here gets both. It holds addresses of this panel's members, valid as long as the panel
// lives.
std::array<std::pair<const engine::ComponentRef<engine::TextInput>*, SellItemPanel::FieldHandler>, 5>
SellItemPanel::Handlers() const {
    return {{{&itemsSoldValueInputField, &SellFields::QuantityChanged},
             {&buyoutItemValueInputField, &SellFields::BuyoutItemChanged},
             {&totalBuyoutValueInputField, &SellFields::TotalBuyoutChanged},
             {&startingBidItemValueInputField, &SellFields::StartingBidItemChanged},
             {&totalBidValueInputField, &SellFields::TotalStartingBidChanged}}};
}

// The mark is redrawn after the handler, since a quantity change can alter atMaximum.
void SellItemPanel::Settle(FieldHandler handler, const std::string& text) {
    (fields_.*handler)(text);
    ShowMaxSign();
}

// Runs the rules for an input the player has not left yet, so that posting does not work from a
// value the handlers have not seen.
void SellItemPanel::SettleEditedField() {
    for (const auto& [input, handler] : Handlers()) {
        if (const engine::TextInput* target = input->Get(); target != nullptr && target->IsEditing()) {
            Settle(handler, target->Text);
        }
    }
}

void SellItemPanel::Open(const SellItem& row) {
    // The form keeps its own copy, so Post can name the item without going back to the row.
    holding_ = row.Holding();
    const std::string itemName = holding_.gameItem ? holding_.gameItem->itemName.value_or("") : "";
    if (UIManager* shell = UIManager::instance) {
        if (engine::GameObject* similar = shell->similarItemParent.Get()) {
            Extensions::Clear(similar->GetTransform());
        }
        // The similar lots' request waits for the profile too, so the name and balance are there.
        shell->GetBuyData(itemName, kPageSize, std::nullopt);
        // The profile may arrive after this call returns, so the callback looks the panel up again
        // and does nothing if it is gone.
        shell->WithProfile([form = RefTo(*this)](const GetMyProfile& me) {
            if (SellItemPanel* panel = form.Get()) {
                SetLabel(panel->usernameText, me.name.value_or(""));
                SetLabel(panel->balanceText, NumberCulture::Current().Format(me.balance));
            }
        });
    }
    ShowRowPicture(itemImage, row);
    // The held quantity is taken as the row's label text. The same string goes to fields_, where
    // the quantity's text is compared with it.
    const std::string available = LabelText(row.availableText);
    SetLabel(qtyValueText, available);
    SetLabel(itemNameText, LabelText(row.itemNameText));
    SetLabel(totalItemsValueText, available);
    SetLabel(messageText, "");
    ConfirmPanel.SetActive(false);  // a question left open for another holding
    // Must come before ShowMaxSign, which only draws the atMaximum value set here: a holding of
    // "1" shows the mark at once.
    fields_.Open(available);
    ShowMaxSign();
    (engine::ObjectRef(GetScene(), Handle())).SetActive(true);
    if (PriceChart* chart = priceChart.Get()) {
        chart->Load(holding_.gameItem ? holding_.gameItem->itemId.value_or("") : "");
    }
    BindButton(confirmButton, [this] { Post(); });
    BindButton(resetAllButton, [this] {
        fields_.Reset();
        // Option 0 is the first duration, which AuctionDurationOf turns into 1.
        if (engine::ChoiceList* duration = sellDurationDropdown.Get()) {
            duration->SetValue(0);
        }
        ShowMaxSign();
    });
}

// Only draws the state; code that changes atMaximum has to call this afterwards.
void SellItemPanel::ShowMaxSign() {
    if (engine::Image* mark = MaxSignObj.Get()) {
        mark->SetSprite(fields_.atMaximum ? MaxTrueSign : MaxFalseSign);
    }
}

void SellItemPanel::SuggestPriceButton() {
    const PriceChart* chart = priceChart.Get();
    // The chart has no median until its history has arrived, or when nothing sold. Suggest then
    // leaves the prices alone and the message line says so; a successful fill clears an older
    // message.
    const bool filled =
        fields_.Suggest(chart != nullptr ? chart->RecentMedian() : std::nullopt, suggestedBidFraction);
    SetLabel(messageText, filled ? "" : "No recent sales to suggest a price from.");
}

void SellItemPanel::MaxButton() {
    fields_.Max();
    ShowMaxSign();
}

void SellItemPanel::PostBtnClick() {
    // Settled before the question is put, so a number still being typed has been through the field
    // rules by the time Post checks it.
    SettleEditedField();
    SetLabel(QtyWithNameTxt, "you want to sell " + q_.Text() + " " + LabelText(itemNameText) + " ?");
    ConfirmPanel.SetActive(true);
}

void SellItemPanel::Post() {
    // The question has been answered: the form and its message line show again.
    ConfirmPanel.SetActive(false);
    const SellCheck check = fields_.Check();
    // Set on success too, which clears an earlier complaint. Prices that are not positive give an
    // empty message as well, and the post ends silently below.
    SetLabel(messageText, check.message);
    AuctionHouse* house = AuctionHouse::Instance();
    UIManager* shell = UIManager::instance;
    // Leaves before input is blocked, so a refused offer keeps the form usable for corrections.
    if (!check.offer || house == nullptr || shell == nullptr) {
        return;
    }
    APIManager::BlockInput(true);
    AuctionInput lot;
    lot.gameId = house->configuration.gameId;
    lot.itemId = holding_.gameItem ? holding_.gameItem->itemId : std::nullopt;
    const engine::ChoiceList* duration = sellDurationDropdown.Get();
    // Without a dropdown this counts as option 0, giving a duration of 1; option 2 gives 7.
    lot.auctionDuration = AuctionDurationOf(duration != nullptr ? duration->Value : 0);
    lot.bid = check.offer->bid;
    lot.buyout = check.offer->buyout;
    lot.quantity = check.offer->quantity;
    // The callback holds the form's object reference instead of this panel's pointer, and the task
    // is started on the shell, not on the form.
    const engine::ObjectRef form(GetScene(), Handle());
    shell->StartTask(house->CreateAuction(lot, [form](const std::optional<::CreateAuction>& answer) {
        // Without the created lot the service refused it: the form stays open.
        if (!answer || !answer->data || !answer->data->createAuction) {
            APIManager::ShowSomethingWentWrong();
            return;
        }
        // Hidden only once the answer contains the created lot; after a failure the player's
        // entries are still there to post again.
        form.SetActive(false);
        if (UIManager* ui = UIManager::instance) {
            if (engine::Toggle* myAuctions = ui->myAuctionsToggle.Get()) {
                myAuctions->SetIsOn(true, true);
            }
        }
    }));
}

}  // namespace Halvorn
