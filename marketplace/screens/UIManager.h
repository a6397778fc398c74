// UIManager: the marketplace shell. It owns the header (title, player name, balance, own-profile button),
// the five tabs Home, Buy, Sell, My Auctions and Logs, the loading of every list ten entries a page with
// one row built per frame, the paging that follows the lists' scroll views, the search field, the
// exclusive account panels (PopupBG) that the account component switches, the remember-me switch, the
// watch-ad popup, and the closing of the marketplace back to the game's home screen.
//
// It sits on an object that stays active while the marketplace screens are hidden, so it hears every
// profile announced after sign-in and its row tasks survive closing the marketplace.
//
// What goes into each row is set by the tab contents through the row fillers; a list without a filler
// gets bare rows from its template.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/ListPage.h"

namespace Halvorn {

template <class Entry>
using RowFiller = std::function<void(engine::GameObject& row, const Entry& entry)>;

class UIManager : public engine::Component {
  public:
    static inline UIManager* instance = nullptr;

    // Scene fields.
    engine::ComponentRef<engine::TextLabel> titleText;
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> balanceText;
    engine::ComponentRef<engine::TextInput> searchInputField;
    engine::ComponentRef<engine::Toggle> homeToggle;
    engine::ComponentRef<engine::Toggle> buyToggle;
    engine::ComponentRef<engine::Toggle> sellToggle;
    engine::ComponentRef<engine::Toggle> myAuctionsToggle;
    engine::ComponentRef<engine::Toggle> myLogsToggle;
    std::vector<engine::ObjectRef> PopupBG;
    engine::ObjectRef sellItemPanel;
    engine::ObjectRef itemDescPopup;
    engine::ObjectRef profilePopup;
    engine::ObjectRef buyoutPopup;
    engine::ObjectRef bidPopup;
    engine::ObjectRef cancelPopup;
    engine::ObjectRef searchScrollView;
    engine::ObjectRef logPanel;
    engine::ComponentRef<engine::Image> RemeberMeObj;
    engine::ObjectRef WatchAdsPanel;
    engine::ComponentRef<engine::Button> ProfileBtn;
    engine::SpriteRef RemeberMeTrueImg;
    engine::SpriteRef RemeberMeFalseImg;
    engine::ObjectRef buyItemParent;
    engine::TemplateRef buyItemPrefab;
    engine::ObjectRef sellItemParent;
    engine::TemplateRef sellItemPrefab;
    engine::TemplateRef LogItemPrefab;
    engine::ObjectRef LogItemParent;
    engine::ObjectRef auctionItemParent;
    engine::TemplateRef auctionItemPrefab;
    engine::ObjectRef similarItemParent;
    engine::ObjectRef searchBuyItemParent;

    // Row contents, set by the tab contents.
    RowFiller<Auction> buyRowFiller;      // Buy, similar items and search results
    RowFiller<Inventory> sellRowFiller;   // the inventory
    RowFiller<Auction> auctionRowFiller;  // My Auctions
    RowFiller<::Logs> logRowFiller;       // the activity log
    std::function<void(const GetHighScores&)> leaderboardPopulator;

    bool _isRememberMe = true;
    bool _isHomeToggleOn = false;
    bool _isBuyToggleOn = false;
    bool _isSellToggleOn = false;
    bool _isMyAuctionsToggleOn = false;
    bool _isMyLogsToggleOn = false;
    std::optional<Profile> _profile;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void OnProfileReceived(const Profile& profile);
    void OnScrolledToBottom(SCROLL_PANEL scrollPanel);

    void HomeToggleValueChanged(bool isOn);
    void BuyToggleValueChanged(bool isOn);
    void SellToggleValueChanged(bool isOn);
    void logToggleValueChanged(bool isOn);
    void MyAuctionsToggleValueChanged(bool isOn);

    void GetBuyData(std::string itemName, std::int32_t limit, PageToken nextToken);
    void GetSellData(std::int32_t limit, PageToken nextToken);
    void GetMyAuctionsData(std::int32_t limit, PageToken nextToken);
    void GetLogsData(std::int32_t limit, PageToken nextToken);
    void GetSearchItemsData(std::string itemName, std::int32_t limit, PageToken nextToken);
    // A trade of the player's settled or their bid was passed (the trade notifier heard of it): an open
    // My Auctions or Logs list is read again, so it neither shows a lot that has gone nor misses the
    // entry the toast told of. Left alone while the cancel popup is up over a row of it.
    void ReloadListsAfterTrade();
    void LeaderBoardClick();
    void SearchButton();

    void PopupOnOff(int No);
    void OpenLoginPanel() { PopupOnOff(0); }
    void OpenSignupPanel() { PopupOnOff(1); }
    void OpenTabPanel() { PopupOnOff(2); }
    void OpenForgotPasswordPanel() { PopupOnOff(7); }
    void CloseSuccessfullPanel();
    void RememberMeButtonClick();
    void CloseAuctionHouse();
    void WatchAdPopupOn(bool EnableValue);
    void WatchAdClick();
    void ProfileButtonClick();

    const ListPage& Page(SCROLL_PANEL list) const { return pages_[ListIndex(list)]; }
    // Runs `withProfile` once a profile is known: at once, or after requesting it again; when that request
    // fails, shows "Something went wrong!" and lowers the blocker instead.
    void WithProfile(std::function<void(const GetMyProfile&)> withProfile);
    // The same after asking for the profile again in every case.
    void WithFreshProfile(std::function<void(const GetMyProfile&)> withProfile);

  private:
    using TabFlag = bool UIManager::*;
    // Makes `flag` the current tab; false when the switch turned off or the tab is already current.
    bool EnterTab(bool isOn, TabFlag flag);
    void LeaveSearch();
    void ClearLists(std::initializer_list<engine::ObjectRef*> lists);
    void SetTitle(const char* title);
    void HideSellPanel();
    void RequestAuctions(const std::string& itemName, std::int32_t limit, PageToken nextToken);
    void WriteBalance();
    // Shows "Something went wrong!" and lowers the input blocker.
    static void FailedLoad();

    template <class Entry>
    void StartPopulation(SCROLL_PANEL list, std::vector<Entry> entries, std::optional<std::string> token,
                         const engine::TemplateRef& prefab, const engine::ObjectRef& parent,
                         RowFiller<Entry> fill);
    template <class Entry>
    engine::Task Populate(SCROLL_PANEL list, std::vector<Entry> entries, engine::TemplateRef prefab,
                          engine::ObjectRef parent, RowFiller<Entry> fill);

    std::array<ListPage, kListCount> pages_{};
    std::string similarItemName_;
    engine::ListenerId searchListener_ = 0;
    engine::ListenerId profileButtonListener_ = 0;
    std::array<engine::ListenerId, 5> toggleListeners_{};
};

void RegisterUIManager(engine::ComponentRegistry& registry);

}  // namespace Halvorn
