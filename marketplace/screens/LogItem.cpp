// LogItem: shows or hides the row's groups and writes its texts.
#include "marketplace/screens/LogItem.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Copies a finished LogRowContent into the scene: its flags switch the row's groups and its texts
// go into the labels. What an action shows is already settled by BuildLogRow, so nothing is
// decided here.
void LogItem::Show(const LogRowContent& row) {
    LoadRowPicture(*this, std::nullopt, std::optional<std::string>(row.imageUrl));
    BidObj.SetActive(row.bidShown);
    BuyOutObj.SetActive(row.buyoutShown);
    SellerNameObj.SetActive(row.sellerShown);
    BuyerNameObj.SetActive(row.buyerShown);
    AuctionFeeObj.SetActive(row.feeShown);
    ProfitObj.SetActive(row.profitShown);
    // Labels of hidden groups are written too, so a row filled again keeps no text of its former
    // entry.
    SetLabel(ActionName, row.actionName);
    SetLabel(gameName, row.gameName);
    SetLabel(itemName, row.itemName);
    SetLabel(quantity, row.quantity);
    SetLabel(timestamp, row.timestamp);
    SetLabel(bid, row.bid);
    SetLabel(buyoutName, row.buyoutName);
    SetLabel(buyout, row.buyout);
    SetLabel(sellerName, row.sellerName);
    SetLabel(buyerName, row.buyerName);
    SetLabel(auctionHouseFee, row.auctionHouseFee);
    SetLabel(ProfitName, row.profitName);
}

}  // namespace Halvorn
