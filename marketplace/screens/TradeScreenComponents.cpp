// RegisterTradeScreenComponents: the trading rows, popups, forms and leaderboard slots with their scene
// fields, and the button actions the scene binds by name.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/UiActions.h"
#include "marketplace/screens/AuctionItem.h"
#include "marketplace/screens/BidPopup.h"
#include "marketplace/screens/BuyItem.h"
#include "marketplace/screens/BuyoutPopup.h"
#include "marketplace/screens/CancelPopup.h"
#include "marketplace/screens/ItemDescPopup.h"
#include "marketplace/screens/LogItem.h"
#include "marketplace/screens/ProfilePopup.h"
#include "marketplace/screens/SellItem.h"
#include "marketplace/screens/SellItemPanel.h"
#include "marketplace/screens/TradeNotices.h"
#include "marketplace/screens/TradeScreens.h"
#include "marketplace/screens/TradeWidgets.h"
#include "marketplace/screens/UserData.h"

namespace Halvorn {
namespace {

// Connects scene data and button clicks to the trading screens. Registration pairs each
// component's type name and field names with C++ members, and the popups about a single lot share
// one template for their common fields. The button actions are registered last; they keep no
// pointer to a screen but look up the shell, sell form or leaderboard slot on each click, and do
// nothing when it is absent. The strings are what the scene refers to, so renaming a member leaves
// the scene working while changing a string does not.
template <class T>
void LotPopupFields(engine::Fields<T>& f) {
    f.Field("itemImage", &T::itemImage)
        .Field("titleText", &T::titleText)
        .Field("qtyValueText", &T::qtyValueText)
        .Field("itemNameText", &T::itemNameText)
        .Field("usernameText", &T::usernameText)
        .Field("expirationText", &T::expirationText)
        .Field("confirmButton", &T::confirmButton);
}

// "TradeScreens.ClosePopup(bidPopup)": hides the shell's popup of that name, or the sell form's
// confirmation panel for "confirmPanel".
void ClosePopup(std::string_view name) {
    // Without a shell there is no popup to hide, so the call ends quietly and no error is logged.
    UIManager* shell = UIManager::instance;
    if (shell == nullptr) {
        return;
    }
    // Handled before the table because this panel is a member of the sell form, not of the shell.
    // The form itself stays open behind it.
    if (name == "confirmPanel") {
        if (SellItemPanel* form = SharedPopup<SellItemPanel>(&UIManager::sellItemPanel)) {
            form->ConfirmPanel.SetActive(false);
        }
        return;
    }
    // Maps scene names to pointers to members rather than to objects, so each call resolves them
    // against the shell that exists at that moment. A new shell popup needs a row here before the
    // scene can close it by name.
    const std::pair<std::string_view, engine::ObjectRef UIManager::*> popups[] = {
        {"buyoutPopup", &UIManager::buyoutPopup},     {"bidPopup", &UIManager::bidPopup},
        {"itemDescPopup", &UIManager::itemDescPopup}, {"cancelPopup", &UIManager::cancelPopup},
        {"sellItemPanel", &UIManager::sellItemPanel}, {"profilePopup", &UIManager::profilePopup}};
    for (const auto& [popupName, popup] : popups) {
        // Names must match exactly, including case: "bidPopup" is found, "BidPopup" runs through
        // to the error below.
        if (popupName == name) {
            (shell->*popup).SetActive(false);
            // Leaves at the first match, so the error after the loop is reached only by names
            // missing from the table.
            return;
        }
    }
    // The view is copied into a string because it cannot be joined to text with + directly.
    engine::LogError("TradeScreens.ClosePopup: no popup named '" + std::string(name) + "'");
}

// The handlers capture nothing, so they hold no reference that could go stale when a form is
// replaced. Each button repeats the same pattern: find the form, and ignore the click if there is
// none.
void RegisterSellFormActions() {
    engine::UiActions::Register("TradeScreens.ClosePopup", &ClosePopup);
    // The argument is left unnamed because this action takes none; text passed with it is ignored.
    engine::UiActions::Register("SellItemPanel.MaxButton", [](std::string_view) {
        if (SellItemPanel* form = SharedPopup<SellItemPanel>(&UIManager::sellItemPanel)) {
            form->MaxButton();
        }
    });
    // Filling in the prices stays with the form, which owns the chart and the input fields; the
    // action only forwards the click.
    engine::UiActions::Register("SellItemPanel.SuggestPriceButton", [](std::string_view) {
        if (SellItemPanel* form = SharedPopup<SellItemPanel>(&UIManager::sellItemPanel)) {
            form->SuggestPriceButton();
        }
    });
    // Forwards to PostBtnClick and not to Post, so the scene's button goes through the form's
    // click handling first.
    engine::UiActions::Register("SellItemPanel.PostBtnClick", [](std::string_view) {
        if (SellItemPanel* form = SharedPopup<SellItemPanel>(&UIManager::sellItemPanel)) {
            form->PostBtnClick();
        }
    });
    // Unlike the form actions, this one needs its argument: the text is turned into a number that
    // picks the leaderboard slot, so "2" asks for slot 2. A slot that yields no row is ignored.
    engine::UiActions::Register("UserData.UserNameBtnClick", [](std::string_view slot) {
        if (UserData* data = LeaderboardSlot(engine::ActionIntArgument(slot))) {
            data->UserNameBtnClick();
        }
    });
}

}  // namespace

// The one entry point for this group of screens. A component added to them has to be registered
// from here, with the fields it expects from the scene, or the scene cannot fill it.
void RegisterTradeScreenComponents(engine::ComponentRegistry& registry) {
    // The chart is a component of its own, referred to by the item description popup and the sell
    // form through their priceChart fields.
    RegisterPriceChart(registry);
    // The notifier lists its fields beside its own code, so changes to its scene fields belong
    // there and not in this function.
    RegisterTradeNotifier(registry);
    // The item sprites are held once here instead of being listed again for each row and popup.
    registry.Register<TradeScreens>("TradeScreens", [](engine::Fields<TradeScreens>& f) {
        f.Field("itemSprites", &TradeScreens::itemSprites);
    });
    // The picture, item name and user name each have a button field next to the one they display
    // with, so a click target is bound separately from what is shown.
    registry.Register<BuyItem>("BuyItem", [](engine::Fields<BuyItem>& f) {
        f.Field("itemImage", &BuyItem::itemImage)
            .Field("qtyText", &BuyItem::qtyText)
            .Field("itemNameText", &BuyItem::itemNameText)
            .Field("usernameText", &BuyItem::usernameText)
            .Field("expirationText", &BuyItem::expirationText)
            .Field("buyoutText", &BuyItem::buyoutText)
            .Field("bidText", &BuyItem::bidText)
            .Field("itemImageButton", &BuyItem::itemImageButton)
            .Field("itemNameButton", &BuyItem::itemNameButton)
            .Field("usernameButton", &BuyItem::usernameButton)
            .Field("buyoutButton", &BuyItem::buyoutButton)
            .Field("bidButton", &BuyItem::bidButton);
    });
    // The shared lot fields come from the template; only the price is particular to this popup. A
    // field added to the template must exist in both popups that use it, or the build fails.
    registry.Register<BuyoutPopup>("BuyoutPopup", [](engine::Fields<BuyoutPopup>& f) {
        LotPopupFields(f);
        f.Field("priceText", &BuyoutPopup::priceText);
    });
    // Adds the two inputs to the shared lot fields, as a bid takes text from the player where the
    // buyout popup just shows a price.
    registry.Register<BidPopup>("BidPopup", [](engine::Fields<BidPopup>& f) {
        LotPopupFields(f);
        f.Field("totalBidInputField", &BidPopup::totalBidInputField)
            .Field("totalQuantityInputField", &BidPopup::totalQuantityInputField);
    });
    // Does not use the shared template, because it describes an item rather than a lot and has no
    // such members as a quantity or confirm button.
    registry.Register<ItemDescPopup>("ItemDescPopup", [](engine::Fields<ItemDescPopup>& f) {
        f.Field("nameText", &ItemDescPopup::nameText)
            .Field("itemImage", &ItemDescPopup::itemImage)
            .Field("descriptionText", &ItemDescPopup::descriptionText)
            .Field("priceChart", &ItemDescPopup::priceChart);
    });
    // The four lifetime figures are separate labels, so each can be placed freely in the scene.
    registry.Register<ProfilePopup>("ProfilePopup", [](engine::Fields<ProfilePopup>& f) {
        f.Field("profileImage", &ProfilePopup::profileImage)
            .Field("usernameText", &ProfilePopup::usernameText)
            .Field("titleText", &ProfilePopup::titleText)
            .Field("lifetimePurchasedText", &ProfilePopup::lifetimePurchasedText)
            .Field("lifetimeSpentText", &ProfilePopup::lifetimeSpentText)
            .Field("lifetimeSoldText", &ProfilePopup::lifetimeSoldText)
            .Field("lifetimeEarnedText", &ProfilePopup::lifetimeEarnedText);
    });
    registry.Register<SellItem>("SellItem", [](engine::Fields<SellItem>& f) {
        f.Field("itemImage", &SellItem::itemImage)
            .Field("itemNameText", &SellItem::itemNameText)
            .Field("availableText", &SellItem::availableText)
            .Field("itemImageButton", &SellItem::itemImageButton)
            .Field("itemNameButton", &SellItem::itemNameButton)
            .Field("sellButton", &SellItem::sellButton);
    });
    // Takes in the public scene members of the form; the holding and the field logic are private
    // and set up in code. suggestedBidFraction is the one plain number among references: at its
    // default of 0.2, a suggested buyout of 100 goes with a start bid of 80.
    registry.Register<SellItemPanel>("SellItemPanel", [](engine::Fields<SellItemPanel>& f) {
        using P = SellItemPanel;
        f.Field("itemImage", &P::itemImage)
            .Field("usernameText", &P::usernameText)
            .Field("balanceText", &P::balanceText)
            .Field("qtyValueText", &P::qtyValueText)
            .Field("itemNameText", &P::itemNameText)
            .Field("totalItemsValueText", &P::totalItemsValueText)
            .Field("itemsSoldValueInputField", &P::itemsSoldValueInputField)
            .Field("buyoutItemValueInputField", &P::buyoutItemValueInputField)
            .Field("totalBuyoutValueInputField", &P::totalBuyoutValueInputField)
            .Field("startingBidItemValueInputField", &P::startingBidItemValueInputField)
            .Field("totalBidValueInputField", &P::totalBidValueInputField)
            .Field("sellDurationDropdown", &P::sellDurationDropdown)
            .Field("confirmButton", &P::confirmButton)
            .Field("resetAllButton", &P::resetAllButton)
            .Field("MaxSignObj", &P::MaxSignObj)
            .Field("MaxTrueSign", &P::MaxTrueSign)
            .Field("MaxFalseSign", &P::MaxFalseSign)
            .Field("QtyWithNameTxt", &P::QtyWithNameTxt)
            .Field("messageText", &P::messageText)
            .Field("ConfirmPanel", &P::ConfirmPanel)
            .Field("priceChart", &P::priceChart)
            .Field("suggestedBidFraction", &P::suggestedBidFraction);
    });
    // Rows for the player's own lots carry a cancel button and no buyout or bid fields, unlike the
    // rows of BuyItem.
    registry.Register<AuctionItem>("AuctionItem", [](engine::Fields<AuctionItem>& f) {
        f.Field("itemImage", &AuctionItem::itemImage)
            .Field("qtyText", &AuctionItem::qtyText)
            .Field("itemNameText", &AuctionItem::itemNameText)
            .Field("expirationText", &AuctionItem::expirationText)
            .Field("cancelButton", &AuctionItem::cancelButton);
    });
    // Registered in full although it resembles the lot popups: its members are named qtyText and
    // cancelAuctionButton, so the shared template would not compile for it.
    registry.Register<CancelPopup>("CancelPopup", [](engine::Fields<CancelPopup>& f) {
        f.Field("itemImage", &CancelPopup::itemImage)
            .Field("titleText", &CancelPopup::titleText)
            .Field("qtyText", &CancelPopup::qtyText)
            .Field("itemNameText", &CancelPopup::itemNameText)
            .Field("expirationText", &CancelPopup::expirationText)
            .Field("cancelAuctionButton", &CancelPopup::cancelAuctionButton);
    });
    // Objects and labels are listed separately, such as BidObj beside bid, so a whole part of the
    // row and the text in it are bound independently. The strings repeat the members' mixed casing
    // exactly, as in BuyOutObj and buyout.
    registry.Register<LogItem>("LogItem", [](engine::Fields<LogItem>& f) {
        f.Field("itemImage", &LogItem::itemImage)
            .Field("AuctionFeeObj", &LogItem::AuctionFeeObj)
            .Field("BidObj", &LogItem::BidObj)
            .Field("BuyOutObj", &LogItem::BuyOutObj)
            .Field("ProfitObj", &LogItem::ProfitObj)
            .Field("BuyerNameObj", &LogItem::BuyerNameObj)
            .Field("SellerNameObj", &LogItem::SellerNameObj)
            .Field("ActionName", &LogItem::ActionName)
            .Field("bid", &LogItem::bid)
            .Field("buyoutName", &LogItem::buyoutName)
            .Field("buyout", &LogItem::buyout)
            .Field("auctionHouseFee", &LogItem::auctionHouseFee)
            .Field("ProfitName", &LogItem::ProfitName)
            .Field("quantity", &LogItem::quantity)
            .Field("itemName", &LogItem::itemName)
            .Field("gameName", &LogItem::gameName)
            .Field("sellerName", &LogItem::sellerName)
            .Field("buyerName", &LogItem::buyerName)
            .Field("timestamp", &LogItem::timestamp);
    });
    registry.Register<UserData>("UserData", [](engine::Fields<UserData>& f) {
        f.Field("UserName", &UserData::UserName)
            .Field("UserTitle", &UserData::UserTitle)
            .Field("UserHighScore", &UserData::UserHighScore);
    });
    // Registering the actions needs no form to exist yet, since each handler looks for its target
    // only when clicked.
    RegisterSellFormActions();
}

}  // namespace Halvorn
