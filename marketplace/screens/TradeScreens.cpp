// TradeScreens: the row fillers given to the shell.
#include "marketplace/screens/TradeScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "marketplace/screens/AuctionItem.h"
#include "marketplace/screens/BuyItem.h"
#include "marketplace/screens/LogItem.h"
#include "marketplace/screens/SellItem.h"
#include "marketplace/screens/TradeWidgets.h"
#include "marketplace/screens/UserData.h"

namespace Halvorn {
namespace {

// Decides what each trading row shows and which rows stay. Start hands the shell one callback per
// list; UIManager makes the row, and the callback finds its component and lets it show the entry.
// In the auction and holdings lists a row without a component, or with an entry that does not
// belong, is destroyed again. The player's id is read from the shell's kept profile for each row
// and is empty until one is there. The shell must exist before Start runs, or nothing is
// installed.
std::string OwnId() {
    const UIManager* shell = UIManager::instance;
    if (shell == nullptr || !shell->_profile || !shell->_profile->data ||
        !shell->_profile->data->getMyProfile) {
        return {};
    }
    return shell->_profile->data->getMyProfile->id.value_or("");
}

// One filler serves Buy, similar items and search, so the row's parent object tells which list it
// is in; any other parent counts as Buy.
AuctionList ListOf(const engine::GameObject& row, const UIManager& shell) {
    const engine::ObjectHandle parent = row.GetTransform().Parent();
    if (parent == shell.similarItemParent.Handle()) {
        return AuctionList::SimilarItems;
    }
    if (parent == shell.searchBuyItemParent.Handle()) {
        return AuctionList::Search;
    }
    return AuctionList::Buy;
}

void Remove(engine::GameObject& row) {
    row.GetScene().Destroy(row.Handle());
}

}  // namespace

void TradeScreens::Start() {
    UIManager* shell = UIManager::instance;
    if (shell == nullptr) {
        engine::LogError("TradeScreens: the scene has no marketplace shell to fill");
        return;
    }
    shell->buyRowFiller = [this, shell](engine::GameObject& row, const Auction& lot) {
        BuyItem* item = row.GetComponent<BuyItem>();
        const AuctionList list = ListOf(row, *shell);
        // An empty own id matches nobody, so a lot whose seller lacks an id is not mistaken for
        // the player's.
        const bool own =
            lot.sellerProfile && !OwnId().empty() && lot.sellerProfile->id.value_or("") == OwnId();
        if (item == nullptr || (own && list != AuctionList::Search)) {
            Remove(row);
            return;
        }
        item->Show(lot, list, now());
    };
    shell->sellRowFiller = [](engine::GameObject& row, const Inventory& holding) {
        SellItem* item = row.GetComponent<SellItem>();
        if (item == nullptr || !item->Show(holding)) {
            Remove(row);
        }
    };
    shell->auctionRowFiller = [this](engine::GameObject& row, const Auction& lot) {
        AuctionItem* item = row.GetComponent<AuctionItem>();
        if (item == nullptr || !item->Show(lot, OwnId(), now())) {
            Remove(row);
        }
    };
    shell->logRowFiller = [](engine::GameObject& row, const ::Logs& log) {
        if (LogItem* item = row.GetComponent<LogItem>()) {
            item->Show(BuildLogRow(log, NumberCulture::Current()));
        }
    };
    shell->leaderboardPopulator = &PopulateLeaderBoardData;
}

}  // namespace Halvorn
