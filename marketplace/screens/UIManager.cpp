// UIManager: tabs, list loading and paging, row population, header, search, panels and closing.
#include "marketplace/screens/UIManager.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiActions.h"
#include "game/mission/GamePlayManager.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/Events.h"
#include "marketplace/client/Extensions.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/ProfilePopup.h"

namespace Halvorn {
namespace {

// Runs the marketplace shell, from a tab, search or scroll event to the finished rows. Each event
// asks AuctionHouse for a page, PageOf unpacks the answer, StartPopulation stores the continuation
// token, and Populate makes one row per frame and passes it to an installed filler. The steps
// share the kept profile, the five tab flags and one page record per list, which holds the token
// and the row cursor. The input blocker raised for a list comes down after its last row or on an
// empty page; failures end in FailedLoad. The profile has to be there before Buy, similar items or
// My Auctions are requested.
void SetText(const engine::ComponentRef<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

// One decoded page: its entries and continuation token. None when the answer lacks `data`, the result
// member or its list: such an answer never reaches a population.
template <class Entry>
struct DecodedPage {
    std::vector<Entry> entries;
    std::optional<std::string> nextToken;
};

// Member pointers let auctions, holdings and logs share one check. For the Buy list the path is
// answer, data, getAuctions, auctions. A list that is present but empty still gives a page with no
// entries, which StartPopulation treats as a normal end and not as a failure.
template <class Envelope, class Result, class Entry>
std::optional<DecodedPage<Entry>> PageOf(const std::optional<Envelope>& answer,
                                         Maybe<Result> Envelope::DataType::*result,
                                         List<Entry> Result::*list) {
    if (!answer || !answer->data || !((*answer->data).*result)) {
        return std::nullopt;
    }
    const Result& page = *((*answer->data).*result);
    if (!(page.*list)) {
        return std::nullopt;
    }
    // The answer is const and belongs to the caller, so entries and token are copied; the page can
    // then be moved on into a population that outlives the answer.
    return DecodedPage<Entry>{*(page.*list), page.nextToken};
}

}  // namespace

void UIManager::Awake() {
    // TradeScreens::Start and the scene actions reach the shell through this pointer, so it has to
    // be set in Awake, before the other components start.
    instance = this;
}

void UIManager::OnDestroy() {
    // Another shell may already have taken the pointer; clearing it unchecked would cut that one
    // off.
    if (instance == this) {
        instance = nullptr;
    }
    // The listeners added in Start capture this shell, so they must be gone before it is;
    // otherwise a later text change or click would call into a destroyed object.
    if (engine::TextInput* search = searchInputField.Get()) {
        search->OnValueChanged.RemoveListener(searchListener_);
    }
    if (engine::Button* button = ProfileBtn.Get()) {
        button->OnClick.RemoveListener(profileButtonListener_);
    }
}

// Pairs with OnDisable, which removes what is added here. Without that pairing, enabling the shell
// a second time would run each handler twice for one event.
void UIManager::OnEnable() {
    Events::OnProfileReceived.AddListener(this, &UIManager::OnProfileReceived);
    Events::OnScrolledToBottom.AddListener(this, &UIManager::OnScrolledToBottom);
    // The position in this table is the index into toggleListeners_, and OnDisable lists the
    // toggles in the same order. Sell is index 2 in both; moving an entry in one table alone would
    // make OnDisable pass a toggle the listener id of another.
    const std::array<std::pair<engine::Toggle*, void (UIManager::*)(bool)>, 5> tabs{{
        {homeToggle.Get(), &UIManager::HomeToggleValueChanged},
        {buyToggle.Get(), &UIManager::BuyToggleValueChanged},
        {sellToggle.Get(), &UIManager::SellToggleValueChanged},
        {myLogsToggle.Get(), &UIManager::logToggleValueChanged},
        {myAuctionsToggle.Get(), &UIManager::MyAuctionsToggleValueChanged},
    }};
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        if (engine::Toggle* toggle = tabs[k].first) {
            // Captured by value, because the table is a local that is gone when the toggle fires.
            const auto handler = tabs[k].second;
            toggleListeners_[k] =
                toggle->OnValueChanged.AddListener([this, handler](bool on) { (this->*handler)(on); });
        }
    }
}

void UIManager::OnDisable() {
    Events::OnProfileReceived.RemoveListener(this, &UIManager::OnProfileReceived);
    Events::OnScrolledToBottom.RemoveListener(this, &UIManager::OnScrolledToBottom);
    const std::array<engine::Toggle*, 5> toggles{homeToggle.Get(), buyToggle.Get(), sellToggle.Get(),
                                                 myLogsToggle.Get(), myAuctionsToggle.Get()};
    for (std::size_t k = 0; k < toggles.size(); ++k) {
        if (toggles[k] != nullptr) {
            toggles[k]->OnValueChanged.RemoveListener(toggleListeners_[k]);
        }
    }
}

void UIManager::Start() {
    if (engine::TextInput* search = searchInputField.Get()) {
        searchListener_ = search->OnValueChanged.AddListener([this](const std::string& text) {
            // Typing starts no search; that waits for SearchButton. Only emptying the field acts,
            // by dropping the old results and hiding their view.
            if (!text.empty()) {
                return;
            }
            if (engine::GameObject* results = searchBuyItemParent.Get()) {
                Extensions::Clear(results->GetTransform());
            }
            searchScrollView.SetActive(false);
        });
    }
    if (engine::Button* button = ProfileBtn.Get()) {
        profileButtonListener_ = button->OnClick.AddListener([this] { ProfileButtonClick(); });
    }
}

// ---- Profile ----

void UIManager::OnProfileReceived(const Profile& profile) {
    // WithProfile and WithFreshProfile dereference the kept profile unchecked and rely on this
    // test: a profile is stored here only with both its data and getMyProfile. An incomplete one
    // leaves the earlier profile in place.
    if (!profile.data || !profile.data->getMyProfile) {
        return;
    }
    _profile = profile;
    const GetMyProfile& me = *profile.data->getMyProfile;
    SetText(usernameText, me.name.value_or(""));
    game::GameManager::UserName = me.name.value_or("");
    if (game::GameSceneUIManager* screens = game::GameSceneUIManager::instance) {
        screens->ShowPilotName();  // a profile that arrives mid-flight names the pilot at once
    }
    // Reads the kept profile and not the argument, so it has to come after the assignment above.
    WriteBalance();
    game::GameManager::UserID = me.id.value_or("");
}

// Shows three decimals in the current number culture, so 12.5 reads 12.500 where the decimal mark
// is a point. Without a profile the label keeps its text.
void UIManager::WriteBalance() {
    if (_profile && _profile->data && _profile->data->getMyProfile) {
        SetText(balanceText, NumberCulture::Current().FormatFixed(_profile->data->getMyProfile->balance, 3));
    }
}

// Calls back at once, before returning, when a profile is kept; otherwise the callback runs later,
// when the answer arrives, and not at all if the fetch fails. Callers must therefore put whatever
// depends on the profile inside the callback. The kept profile can be older than the service's,
// which is why the profile popup uses WithFreshProfile.
void UIManager::WithProfile(std::function<void(const GetMyProfile&)> withProfile) {
    if (_profile) {
        withProfile(*_profile->data->getMyProfile);
        return;
    }
    WithFreshProfile(std::move(withProfile));
}

void UIManager::WithFreshProfile(std::function<void(const GetMyProfile&)> withProfile) {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    // GetMyProfile raises the blocker and announces the answer, which OnProfileReceived keeps.
    StartIndependentTask(house->GetMyProfile([this, withProfile](const std::optional<Profile>& answer) {
        if (!IsComplete(answer) || !answer->data->getMyProfile) {
            FailedLoad();
            return;
        }
        // The announcement may have stored this answer already. Storing it here as well makes sure
        // the next line has a profile to dereference even when the event listener is not attached,
        // as on a disabled shell.
        OnProfileReceived(*answer);
        withProfile(*_profile->data->getMyProfile);
    }));
}

void UIManager::ProfileButtonClick() {
    // The counts change with every trade: the popup shows the profile as the service holds it now.
    WithFreshProfile([this](const GetMyProfile& me) {
        ProfilePopup::ShowOwn(me);
        WriteBalance();
    });
}

// ---- Tabs ----

bool UIManager::EnterTab(bool isOn, TabFlag flag) {
    // Turns away two events: the off event of the tab being left, and an on event for the tab
    // already open, which would load and append its first page again.
    if (!isOn || this->*flag) {
        return false;
    }
    // Sets the entered tab's flag and clears the other four in one pass. Going from Buy to Sell
    // therefore needs no off event from Buy, and the order in which the two toggles report does
    // not matter.
    for (TabFlag tab : {&UIManager::_isHomeToggleOn, &UIManager::_isBuyToggleOn, &UIManager::_isSellToggleOn,
                        &UIManager::_isMyAuctionsToggleOn, &UIManager::_isMyLogsToggleOn}) {
        this->*tab = tab == flag;
    }
    LeaveSearch();
    return true;
}

// The search results are a view over the tab's own list: entering a tab leaves the search (field
// emptied, results cleared, view hidden), so its rows never cover the log, holdings or lots of another
// tab.
void UIManager::LeaveSearch() {
    if (engine::TextInput* search = searchInputField.Get()) {
        search->SetText(std::string());
    }
    if (engine::GameObject* results = searchBuyItemParent.Get()) {
        Extensions::Clear(results->GetTransform());
    }
    searchScrollView.SetActive(false);
}

// A container that does not resolve is skipped, so a scene without one of the lists can still
// change tabs.
void UIManager::ClearLists(std::initializer_list<engine::ObjectRef*> lists) {
    for (engine::ObjectRef* list : lists) {
        if (engine::GameObject* container = list->Get()) {
            Extensions::Clear(container->GetTransform());
        }
    }
}

void UIManager::SetTitle(const char* title) {
    SetText(titleText, title);
}

void UIManager::HideSellPanel() {
    sellItemPanel.SetActive(false);
}

void UIManager::HomeToggleValueChanged(bool isOn) {
    if (!EnterTab(isOn, &UIManager::_isHomeToggleOn)) {
        return;
    }
    // Home loads nothing of its own, so all four tab lists are emptied.
    ClearLists({&buyItemParent, &sellItemParent, &LogItemParent, &auctionItemParent});
    SetTitle("Home");
    HideSellPanel();
}

void UIManager::BuyToggleValueChanged(bool isOn) {
    if (!EnterTab(isOn, &UIManager::_isBuyToggleOn)) {
        return;
    }
    // Buy's own container is left out: the other four tabs each clear it on entry, and EnterTab
    // refuses to enter Buy twice in a row. A new tab has to clear it too, or old lots would stay
    // above the new page.
    ClearLists({&sellItemParent, &auctionItemParent, &LogItemParent});
    SetTitle("Buy");
    HideSellPanel();
    // The empty name selects the Buy list in RequestAuctions, and the absent token asks for its
    // first page.
    GetBuyData("", kPageSize, std::nullopt);
}

// The only tab that leaves sellItemPanel as it is; the other four hide it on entry.
void UIManager::SellToggleValueChanged(bool isOn) {
    if (!EnterTab(isOn, &UIManager::_isSellToggleOn)) {
        return;
    }
    ClearLists({&buyItemParent, &auctionItemParent, &LogItemParent});
    SetTitle("Sell");
    GetSellData(kPageSize, std::nullopt);
}

void UIManager::logToggleValueChanged(bool isOn) {
    if (!EnterTab(isOn, &UIManager::_isMyLogsToggleOn)) {
        return;
    }
    ClearLists({&buyItemParent, &sellItemParent, &auctionItemParent, &LogItemParent});
    SetTitle("Logs");
    HideSellPanel();
    GetLogsData(kPageSize, std::nullopt);
}

void UIManager::MyAuctionsToggleValueChanged(bool isOn) {
    if (!EnterTab(isOn, &UIManager::_isMyAuctionsToggleOn)) {
        return;
    }
    ClearLists({&buyItemParent, &sellItemParent, &LogItemParent});
    SetTitle("My Auctions");
    HideSellPanel();
    GetMyAuctionsData(kPageSize, std::nullopt);
}

// Fetches the first page again for My Auctions or Logs, whichever tab is open, provided its
// container is visible. On the other tabs nothing happens, since entering either of these two
// loads it afresh. An open cancel popup holds back the auctions reload, which would otherwise
// destroy the rows beneath it.
void UIManager::ReloadListsAfterTrade() {
    const auto shown = [](const engine::ObjectRef& object) {
        const engine::GameObject* found = object.Get();
        return found != nullptr && found->ActiveInHierarchy();
    };
    if (_isMyAuctionsToggleOn && shown(auctionItemParent) && !shown(cancelPopup)) {
        // Population only appends, so the old rows must go first; otherwise the first page would
        // follow the rows already there.
        ClearLists({&auctionItemParent});
        GetMyAuctionsData(kPageSize, std::nullopt);
    } else if (_isMyLogsToggleOn && shown(LogItemParent)) {
        ClearLists({&LogItemParent});
        GetLogsData(kPageSize, std::nullopt);
    }
}

// ---- Loading ----

void UIManager::FailedLoad() {
    // The common end of every failed load. Callers return right after it and do not lower the
    // blocker themselves, so on this path the blocker is left to APIManager.
    APIManager::ShowSomethingWentWrong();
}

void UIManager::GetBuyData(std::string itemName, std::int32_t limit, PageToken nextToken) {
    // These lists leave out the player's own lots, which takes the player's id from the profile.
    APIManager::BlockInput(true);
    // The name is moved into the callback because a profile that has to be fetched arrives after
    // this call has returned. The callback ignores its argument: waiting is enough, as the row
    // filler reads the player's id from the kept profile.
    WithProfile([this, itemName = std::move(itemName), limit, nextToken](const GetMyProfile&) {
        RequestAuctions(itemName, limit, nextToken);
    });
}

void UIManager::RequestAuctions(const std::string& itemName, std::int32_t limit, PageToken nextToken) {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    APIManager::BlockInput(true);
    // The name alone decides the list. Each list has its own page record and container, so loading
    // similar items leaves the Buy list's token and rows untouched.
    const SCROLL_PANEL list = itemName.empty() ? SCROLL_PANEL::BUY : SCROLL_PANEL::SIMILAR_ITEMS;
    if (list == SCROLL_PANEL::SIMILAR_ITEMS) {
        // A scroll event carries only the panel, so the name is kept for OnScrolledToBottom to ask
        // for the next page of the same item.
        similarItemName_ = itemName;
    }
    ListPage& page = pages_[ListIndex(list)];
    page.nextRow = 0;
    // A first page drops the old token, so a failed or empty answer cannot leave scrolling to
    // continue an earlier listing. For a further page the token stays until a filled answer
    // replaces it, so after a failure another scroll asks for the same page again.
    if (!nextToken || nextToken->empty()) {
        page.nextToken.reset();
    }
    StartIndependentTask(
        house->GetAuctions(itemName, limit, nextToken, [this, list](const std::optional<GetAuction>& answer) {
            auto decoded = PageOf(answer, &GetAuctionsData::getAuctions, &AuctionPage::auctions);
            if (!decoded) {
                FailedLoad();
                return;
            }
            const engine::ObjectRef& parent = list == SCROLL_PANEL::BUY ? buyItemParent : similarItemParent;
            StartPopulation(list, std::move(decoded->entries), decoded->nextToken, buyItemPrefab, parent,
                            buyRowFiller);
        }));
}

void UIManager::GetSearchItemsData(std::string itemName, std::int32_t limit, PageToken nextToken) {
    // Search does not wait for the profile, unlike the Buy list: the row filler keeps the player's
    // own lots among the results.
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    APIManager::BlockInput(true);
    ListPage& page = pages_[ListIndex(SCROLL_PANEL::SEARCH_ITEMS)];
    page.nextRow = 0;
    if (!nextToken || nextToken->empty()) {
        page.nextToken.reset();
    }
    const bool named = !itemName.empty();
    StartIndependentTask(house->GetAuctions(
        itemName, limit, nextToken, [this, named](const std::optional<GetAuction>& answer) {
            auto decoded = PageOf(answer, &GetAuctionsData::getAuctions, &AuctionPage::auctions);
            if (!decoded) {
                FailedLoad();
                return;
            }
            // A request without a name still goes out, but its entries are dropped and only the
            // blocker comes down. Scrolling the results while the field is empty leads here.
            if (!named) {
                APIManager::BlockInput(false);
                return;
            }
            StartPopulation(SCROLL_PANEL::SEARCH_ITEMS, std::move(decoded->entries), decoded->nextToken,
                            buyItemPrefab, searchBuyItemParent, buyRowFiller);
        }));
}

void UIManager::GetSellData(std::int32_t limit, PageToken nextToken) {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    APIManager::BlockInput(true);
    ListPage& page = pages_[ListIndex(SCROLL_PANEL::SELL)];
    page.nextRow = 0;
    // Only an absent token means the first page here, and likewise for My Auctions and Logs. An
    // empty string would count as a continuation, so callers pass nullopt, whereas the auction
    // searches accept either.
    if (!nextToken) {
        page.nextToken.reset();
    }
    StartIndependentTask(house->GetMyInventoryByGame(
        limit, nextToken, [this](const std::optional<GetMyInventoryByGame>& answer) {
            auto decoded =
                PageOf(answer, &GetMyInventoryByGameData::getMyInventorybyGame, &GetInventories::inventory);
            if (!decoded) {
                FailedLoad();
                return;
            }
            StartPopulation(SCROLL_PANEL::SELL, std::move(decoded->entries), decoded->nextToken,
                            sellItemPrefab, sellItemParent, sellRowFiller);
        }));
}

void UIManager::GetMyAuctionsData(std::int32_t limit, PageToken nextToken) {
    // Only further pages raise the blocker here. For a first page it goes up just when the profile
    // has to be fetched, through GetMyProfile.
    if (nextToken) {
        APIManager::BlockInput(true);
    }
    ListPage& page = pages_[ListIndex(SCROLL_PANEL::MY_AUCTIONS)];
    page.nextRow = 0;
    if (!nextToken) {
        page.nextToken.reset();
    }
    WithProfile([this, limit, nextToken](const GetMyProfile& me) {
        // Looked up inside the callback, which may run well after this call when the profile has
        // to be fetched first.
        AuctionHouse* house = AuctionHouse::Instance();
        if (house == nullptr) {
            FailedLoad();
            return;
        }
        // The service is asked by user id, which is why this list needs the profile; a profile
        // without an id sends an empty one.
        StartIndependentTask(house->GetUserAuctions(
            me.id.value_or(""), limit, nextToken, [this](const std::optional<GetUserAuction>& answer) {
                auto decoded = PageOf(answer, &GetUserAuctionsData::getUserAuctions, &AuctionPage::auctions);
                if (!decoded) {
                    FailedLoad();
                    return;
                }
                StartPopulation(SCROLL_PANEL::MY_AUCTIONS, std::move(decoded->entries), decoded->nextToken,
                                auctionItemPrefab, auctionItemParent, auctionRowFiller);
            }));
    });
}

void UIManager::GetLogsData(std::int32_t limit, PageToken nextToken) {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    APIManager::BlockInput(true);
    ListPage& page = pages_[ListIndex(SCROLL_PANEL::MY_LOGS)];
    page.nextRow = 0;
    if (!nextToken) {
        page.nextToken.reset();
    }
    StartIndependentTask(house->GetMyLogs(limit, nextToken, [this](const std::optional<::GetMyLogs>& answer) {
        auto decoded = PageOf(answer, &GetMyLogsByGameData::getMyLogs, &GetUserLogs::logs);
        if (!decoded) {
            FailedLoad();
            return;
        }
        StartPopulation(SCROLL_PANEL::MY_LOGS, std::move(decoded->entries), decoded->nextToken, LogItemPrefab,
                        LogItemParent, logRowFiller);
    }));
}

void UIManager::LeaderBoardClick() {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        FailedLoad();
        return;
    }
    APIManager::BlockInput(true);
    StartIndependentTask(
        house->GetAllUserScore([this](const std::optional<GetHighScoresForAllPlayer>& answer) {
            if (!answer || !answer->data || !answer->data->getHighScores) {
                FailedLoad();
                return;
            }
            // After handing the scores over nothing here lowers the blocker, so an installed
            // populator has to do it. Without one it must come down here, or the screen would stay
            // blocked.
            if (leaderboardPopulator) {
                leaderboardPopulator(*answer->data);
            } else {
                APIManager::BlockInput(false);
            }
        }));
}

// ---- Population ----

template <class Entry>
void UIManager::StartPopulation(SCROLL_PANEL list, std::vector<Entry> entries,
                                std::optional<std::string> token, const engine::TemplateRef& prefab,
                                const engine::ObjectRef& parent, RowFiller<Entry> fill) {
    if (entries.empty()) {
        APIManager::BlockInput(false);  // the list and its token stay as they were
        return;
    }
    // Replaces the token only once there are entries to show. The last page brings no token, and
    // storing that absence is what ends the paging.
    pages_[ListIndex(list)].nextToken = std::move(token);
    StartIndependentTask(Populate(list, std::move(entries), prefab, parent, std::move(fill)));
}

// Makes one row per frame, so a page of 30 entries keeps the input blocked for about 30 frames.
// The parameters are taken by value because the coroutine runs on after the callback that started
// it has returned; references to that callback's locals would dangle after the first wait. An
// empty filler leaves the rows as the prefab has them.
template <class Entry>
engine::Task UIManager::Populate(SCROLL_PANEL list, std::vector<Entry> entries, engine::TemplateRef prefab,
                                 engine::ObjectRef parent, RowFiller<Entry> fill) {
    // Refers to the shell's own record, where the cursor survives the waits between frames. The
    // loaders set the same cursor to 0, and two populations of one list would both advance it and
    // skip entries, so loads of one list must not overlap.
    ListPage& page = pages_[ListIndex(list)];
    for (; page.nextRow < static_cast<int>(entries.size()); ++page.nextRow) {
        // Resolved anew each frame, since the container can vanish during a wait. The loop then
        // still counts through the entries without making rows, so it reaches the end and the
        // blocker comes down.
        if (engine::GameObject* container = parent.Get()) {
            const engine::ObjectHandle row = GetScene().Instantiate(
                prefab, container->Handle(), container->GetTransform().Position(), 0.0f);
            engine::GameObject* rowObject = GetScene().Get(row);
            if (rowObject != nullptr && fill) {
                // The filler may destroy the row it is given, as the trading fillers do for
                // unwanted entries, so the row must not be used after this call.
                fill(*rowObject, entries[static_cast<std::size_t>(page.nextRow)]);
            }
        }
        co_await engine::NextFrame();
    }
    page.nextRow = 0;
    // The results view opens only when its rows are complete. An empty result ends in
    // StartPopulation and does not get here, so the view then stays as it was.
    if (list == SCROLL_PANEL::SEARCH_ITEMS) {
        searchScrollView.SetActive(true);
    }
    APIManager::BlockInput(false);
}

// ---- Paging ----

void UIManager::OnScrolledToBottom(SCROLL_PANEL scrollPanel) {
    const ListPage& page = pages_[ListIndex(scrollPanel)];
    if (!page.HasMore()) {
        return;
    }
    // A copy, because the loaders called below write to the same page record while the token is
    // still needed for the request.
    const PageToken token = page.nextToken;
    switch (scrollPanel) {
        case SCROLL_PANEL::BUY:
            GetBuyData("", kPageSize, token);
            break;
        case SCROLL_PANEL::SELL:
            GetSellData(kPageSize, token);
            break;
        case SCROLL_PANEL::MY_AUCTIONS:
            GetMyAuctionsData(kPageSize, token);
            break;
        case SCROLL_PANEL::MY_LOGS:
            GetLogsData(kPageSize, token);
            break;
        case SCROLL_PANEL::SIMILAR_ITEMS:
            GetBuyData(similarItemName_, kPageSize, token);
            break;
        case SCROLL_PANEL::SEARCH_ITEMS:
            GetSearchItemsData(searchInputField ? searchInputField->Text : std::string(), kPageSize, token);
            break;
    }
}

// ---- Search ----

void UIManager::SearchButton() {
    engine::TextInput* search = searchInputField.Get();
    if (search == nullptr || search->Text.empty()) {
        return;
    }
    // Results are appended by the population, so those of the previous search are removed before
    // the new request.
    if (engine::GameObject* results = searchBuyItemParent.Get()) {
        Extensions::Clear(results->GetTransform());
    }
    // The empty token counts as a first page in GetSearchItemsData, which then forgets the
    // previous search's token.
    GetSearchItemsData(search->Text, kPageSize, std::string());
}

// ---- Panels ----

void UIManager::PopupOnOff(int No) {
    // Closing all panels first keeps at most one of them open. It also means that a number out of
    // range closes whatever was open before the error is logged: with 4 panels, 0 to 3 open one,
    // while 4 and -1 only close.
    CloseSuccessfullPanel();
    if (No >= 0 && static_cast<std::size_t>(No) < PopupBG.size()) {
        PopupBG[static_cast<std::size_t>(No)].SetActive(true);
    } else {
        engine::LogError("UIManager: no marketplace panel " + std::to_string(No));
    }
}

// Hides every panel in PopupBG, whatever its kind, and is both a scene action and the first step
// of PopupOnOff.
void UIManager::CloseSuccessfullPanel() {
    for (const engine::ObjectRef& panel : PopupBG) {
        panel.SetActive(false);
    }
}

void UIManager::RememberMeButtonClick() {
    _isRememberMe = !_isRememberMe;
    if (engine::Image* mark = RemeberMeObj.Get()) {
        mark->SetSprite(_isRememberMe ? RemeberMeTrueImg : RemeberMeFalseImg);
    }
}

// Closes the house before leaving for the game's home screen. Each step is checked by itself, so a
// missing house does not keep the player in the marketplace.
void UIManager::CloseAuctionHouse() {
    if (AuctionHouse* house = AuctionHouse::Instance()) {
        house->Close();
    }
    if (game::GameSceneUIManager* screens = game::GameSceneUIManager::instance) {
        screens->GameHomeButtonClick();
    }
}

void UIManager::WatchAdPopupOn(bool EnableValue) {
    WatchAdsPanel.SetActive(EnableValue);
}

void UIManager::WatchAdClick() {
    // Through the ad managers' button bindings: the ads module builds on this one, so it is not linked.
    const game::GamePlayManager* play = game::GamePlayManager::instance;
    // Without a play manager the choice falls to AdNetworkManagement. The action is found by its
    // text, so both strings below have to match the names the ad managers register, argument
    // included.
    const bool admob = play != nullptr && play->Adtype == game::GamePlayManager::AdTypes::Admob;
    engine::UiActions::Invoke(admob ? "AdManager.ButtonClick(ShowRewardedAd)"
                                    : "AdNetworkManagement.ButtonClick(ShowRewardedAd)");
    // The panel closes right after the action is invoked; the ad's outcome is not looked at here.
    WatchAdsPanel.SetActive(false);
}

// ---- Registration ----

void RegisterUIManager(engine::ComponentRegistry& registry) {
    // The quoted names are the keys under which the scene's values reach the members. An odd
    // spelling such as RemeberMeObj is part of that key, so renaming it here without the scene
    // would leave the member unset.
    registry.Register<UIManager>("UIManager", [](engine::Fields<UIManager>& f) {
        f.Field("titleText", &UIManager::titleText)
            .Field("usernameText", &UIManager::usernameText)
            .Field("balanceText", &UIManager::balanceText)
            .Field("searchInputField", &UIManager::searchInputField)
            .Field("homeToggle", &UIManager::homeToggle)
            .Field("buyToggle", &UIManager::buyToggle)
            .Field("sellToggle", &UIManager::sellToggle)
            .Field("myAuctionsToggle", &UIManager::myAuctionsToggle)
            .Field("myLogsToggle", &UIManager::myLogsToggle)
            .Field("PopupBG", &UIManager::PopupBG)
            .Field("sellItemPanel", &UIManager::sellItemPanel)
            .Field("itemDescPopup", &UIManager::itemDescPopup)
            .Field("profilePopup", &UIManager::profilePopup)
            .Field("buyoutPopup", &UIManager::buyoutPopup)
            .Field("bidPopup", &UIManager::bidPopup)
            .Field("cancelPopup", &UIManager::cancelPopup)
            .Field("searchScrollView", &UIManager::searchScrollView)
            .Field("logPanel", &UIManager::logPanel)
            .Field("RemeberMeObj", &UIManager::RemeberMeObj)
            .Field("WatchAdsPanel", &UIManager::WatchAdsPanel)
            .Field("ProfileBtn", &UIManager::ProfileBtn)
            .Field("RemeberMeTrueImg", &UIManager::RemeberMeTrueImg)
            .Field("RemeberMeFalseImg", &UIManager::RemeberMeFalseImg)
            .Field("buyItemParent", &UIManager::buyItemParent)
            .Field("buyItemPrefab", &UIManager::buyItemPrefab)
            .Field("sellItemParent", &UIManager::sellItemParent)
            .Field("sellItemPrefab", &UIManager::sellItemPrefab)
            .Field("LogItemPrefab", &UIManager::LogItemPrefab)
            .Field("LogItemParent", &UIManager::LogItemParent)
            .Field("auctionItemParent", &UIManager::auctionItemParent)
            .Field("auctionItemPrefab", &UIManager::auctionItemPrefab)
            .Field("similarItemParent", &UIManager::similarItemParent)
            .Field("searchBuyItemParent", &UIManager::searchBuyItemParent);
    });
    using Handler = void (UIManager::*)();
    // Holds only handlers without an argument, as the Handler type demands. The two actions that
    // take a value are registered separately below.
    const std::pair<const char*, Handler> handlers[] = {
        {"SearchButton", &UIManager::SearchButton},
        {"LeaderBoardClick", &UIManager::LeaderBoardClick},
        {"OpenLoginPanel", &UIManager::OpenLoginPanel},
        {"OpenSignupPanel", &UIManager::OpenSignupPanel},
        {"OpenTabPanel", &UIManager::OpenTabPanel},
        {"OpenForgotPasswordPanel", &UIManager::OpenForgotPasswordPanel},
        {"CloseSuccessfullPanel", &UIManager::CloseSuccessfullPanel},
        {"RememberMeButtonClick", &UIManager::RememberMeButtonClick},
        {"CloseAuctionHouse", &UIManager::CloseAuctionHouse},
        {"WatchAdClick", &UIManager::WatchAdClick},
    };
    // Passes the address of the instance pointer and not its present value, so an action can find
    // the shell that is current when it is invoked, even if none existed at registration.
    engine::RegisterInstanceActions("UIManager", &UIManager::instance, handlers);
    // The argument is read as an integer: 0 hides the ad panel and any other number shows it. With
    // no shell the action does nothing.
    engine::UiActions::Register("UIManager.WatchAdPopupOn", [](std::string_view argument) {
        if (UIManager* shell = UIManager::instance) {
            shell->WatchAdPopupOn(engine::ActionIntArgument(argument) != 0);
        }
    });
    // The argument is an index into PopupBG. No range check is needed here, since PopupOnOff makes
    // it and logs a number that fits no panel.
    engine::UiActions::Register("UIManager.PopupOnOff", [](std::string_view argument) {
        if (UIManager* shell = UIManager::instance) {
            shell->PopupOnOff(engine::ActionIntArgument(argument));
        }
    });
}

}  // namespace Halvorn
