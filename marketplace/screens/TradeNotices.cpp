// TradeNotices: which log entries are news, the poll schedule, the last-seen file, and the notifier's
// frame step (poll, toast queue, count on the Logs tab).
#include "marketplace/screens/TradeNotices.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/TextFile.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/TradeWidgets.h"
#include "marketplace/screens/UIManager.h"

namespace Halvorn {
namespace {

// Panels of the game screens: the mission HUD and pause hold toasts; a result panel lets them out.
constexpr int kHudPanel = 4;
constexpr int kPausePanel = 12;
constexpr int kResultPanels[] = {6, 7, 8};

// An index outside the list and an empty slot both count as not shown. The hierarchy check also
// makes a panel under an inactive parent count as hidden.
bool PanelShown(const game::GameSceneUIManager& screens, int index) {
    if (index < 0 || std::size_t(index) >= screens.PopupBG.size()) {
        return false;
    }
    const engine::GameObject* panel = screens.PopupBG[std::size_t(index)].Get();
    return panel != nullptr && panel->ActiveInHierarchy();
}

// "5 Wood" as the entry names its lot.
std::string LotName(const Logs& entry) {
    const auctionItem* lot = entry.auctionItem ? &*entry.auctionItem : nullptr;
    const std::string name = lot && lot->gameItem ? lot->gameItem->itemName.value_or("") : "";
    const std::string quantity = lot ? lot->quantity.value_or("") : "";
    // Missing parts fall back in steps: quantity "5" without a name gives "5 items", a name
    // without a quantity stands alone, and neither gives "a lot".
    if (name.empty()) {
        return quantity.empty() ? "a lot" : quantity + " items";
    }
    return quantity.empty() ? name : quantity + " " + name;
}

}  // namespace

// Actions are matched by exact spelling, and a missing action reads as empty text, which matches
// none of them. A direct sale and a sale by bid share one wording.
std::optional<std::string> TradeNoticeText(const Logs& entry) {
    const std::string action = entry.action.value_or("");
    if (action == "Out-Bid") {
        return "Outbid on " + LotName(entry);
    }
    if (action == "Sold" || action == "Sold-Bid") {
        return "Sold " + LotName(entry);
    }
    if (action == "Won-Bid") {
        return "Won " + LotName(entry);
    }
    if (action == "Expired") {
        return "Expired unsold: " + LotName(entry);
    }
    return std::nullopt;
}

// Works in two passes: the first finds the largest id on the page, the second collects what lies
// above lastSeen. Ids are compared as text, so this relies on ids whose text order is their order
// in time. Entries without an id are skipped in both passes.
TradeNews FindTradeNews(const std::vector<Logs>& page, const std::optional<std::string>& lastSeen) {
    TradeNews news;
    for (const Logs& entry : page) {
        if (entry.id && (!news.newest || *entry.id > *news.newest)) {
            news.newest = entry.id;
        }
    }
    if (!lastSeen) {
        return news;
    }
    if (news.newest && *news.newest < *lastSeen) {
        news.newest = lastSeen;  // never move back
    }
    // Holds pointers into `page`, which outlives this call's use of them, so entries are not
    // copied for the sort.
    std::vector<const Logs*> fresh;
    for (const Logs& entry : page) {
        if (entry.id && *entry.id > *lastSeen) {
            fresh.push_back(&entry);
        }
    }
    // Puts the oldest first so toasts play in the order things happened. Dereferencing the ids is
    // fine because the loop above kept only entries that have one.
    std::sort(fresh.begin(), fresh.end(), [](const Logs* a, const Logs* b) { return *a->id < *b->id; });
    // An entry without a notice text gives no toast, yet it still counted towards `newest`, so it
    // is not looked at again on the next poll.
    for (const Logs* entry : fresh) {
        if (std::optional<std::string> text = TradeNoticeText(*entry)) {
            news.toasts.push_back(std::move(*text));
        }
    }
    return news;
}

// With the default 30 and 300 seconds, failures in a row give 60, 120, 240, 300 and then 300
// again.
double PollBackoff::Failed() {
    wait_ = std::min(wait_ * 2.0, ceiling_);
    return wait_;
}

// The flag is set before reading, so a missing or unreadable file is tried once and the map in
// memory serves from then on.
void LastSeenStore::Load() {
    loaded_ = true;
    // Without a file name the store works in memory only; Set stops at the same check.
    if (file_.empty()) {
        return;
    }
    engine::IoResult<std::string> text = engine::ReadTextFile(file_);
    if (!text) {
        return;  // no file yet
    }
    // The last argument turns parse exceptions off: broken text yields a discarded value, which is
    // not an object and so ends in the warning below.
    const nlohmann::json json = nlohmann::json::parse(text.Value(), nullptr, false);
    if (!json.is_object() || !json.contains("players") || !json["players"].is_object()) {
        engine::LogWarning("TradeNotices: " + file_ + " is not a last-seen file; starting afresh");
        return;
    }
    for (const auto& [player, entry] : json["players"].items()) {
        if (entry.is_string()) {
            players_[player] = entry.get<std::string>();
        }
    }
}

std::optional<std::string> LastSeenStore::Get(const std::string& playerId) {
    if (!loaded_) {
        Load();
    }
    const auto found = players_.find(playerId);
    return found == players_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Loading first matters because the whole file is rewritten from the map: without it, saving one
// player would drop the others. The map is updated before the write, so a failed write still
// leaves the new entry in memory for this run.
bool LastSeenStore::Set(const std::string& playerId, const std::string& entryId) {
    if (!loaded_) {
        Load();
    }
    players_[playerId] = entryId;
    if (file_.empty()) {
        return true;
    }
    nlohmann::json json = {{"players", nlohmann::json::object()}};
    for (const auto& [player, entry] : players_) {
        json["players"][player] = entry;
    }
    const engine::IoStatus written = engine::WriteTextFileAtomic(file_, json.dump(1) + "\n");
    if (!written) {
        engine::LogWarning("TradeNotices: could not write " + file_ + ": " + written.Error());
        return false;
    }
    return true;
}

// Creates the backoff and the store that Update and Poll dereference, so it must run before them.
// The ceiling is raised to at least pollSeconds; otherwise a failure could shorten the wait.
void TradeNotifier::Start() {
    backoff_.emplace(pollSeconds, std::max(pollSeconds, maxPollSeconds));
    const engine::DataDirectory* data = engine::AppDataDirectory();
    store_.emplace(data != nullptr ? data->FilePath(kTradeNoticesFileName) : std::string());
    toastPanel.SetActive(false);
    ShowCount();
}

// The steps are ordered: the player is settled first, so a poll or toast further down belongs to
// whoever is signed in now. Then come the poll, the count, and the end of the current toast before
// the start of the next, which lets one toast follow another in the same frame.
void TradeNotifier::Update() {
    const double now = GetTime().RealTime();
    const bool signedIn = SignedIn();
    if (!signedIn) {
        if (!player_.empty()) {
            Forget();
        }
    } else if (game::GameManager::UserID != player_) {
        // Another player: their own last seen entry, no count or toasts of the one before.
        Forget();
        player_ = game::GameManager::UserID;
        lastSeen_ = store_->Get(player_);
        // Makes the first poll for this player due in this same frame.
        nextPoll_ = now;
    }
    // polling_ keeps a second request from starting while one is still unanswered, however long
    // that takes.
    if (signedIn && !polling_ && now >= nextPoll_) {
        Poll();
    }
    if (unseen_ > 0 && LogsTabOpen()) {
        unseen_ = 0;
        ShowCount();
    }
    if (toastEnds_ >= 0.0 && now >= toastEnds_) {
        toastEnds_ = -1.0;
        toastPanel.SetActive(false);
    }
    // A negative toastEnds_ means no toast is up. A mission only delays the start of a toast; one
    // already showing runs out its time.
    if (toastEnds_ < 0.0 && !queue_.empty() && !HeldForMission()) {
        SetLabel(toastText, queue_.front());
        engine::LogInfo("TradeNotices: " + queue_.front());
        queue_.pop_front();
        toastPanel.SetActive(true);
        toastEnds_ = now + toastSeconds;
    }
}

// The token alone does not prove a sign-in, since it outlives a sign-out. While the held token
// equals the one noted by SignedOut, the player counts as signed out.
bool TradeNotifier::SignedIn() {
    const AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        return false;
    }
    const std::string& token = house->graphApi.AccessToken();
    if (token != signedOutToken_) {
        signedOutToken_.clear();  // another token is held (a sign-in, a new scene): the sign-out is over
    }
    return !token.empty() && signedOutToken_.empty() && !game::GameManager::UserID.empty();
}

// Raising the generation makes an answer still under way get dropped. Such an answer no longer
// clears polling_, so it is cleared here, or the next player would never be polled. The backoff
// wait is left as it is.
void TradeNotifier::Forget() {
    player_.clear();
    lastSeen_.reset();
    ++generation_;
    polling_ = false;
    queue_.clear();
    unseen_ = 0;
    ShowCount();
    toastEnds_ = -1.0;
    toastPanel.SetActive(false);
}

void TradeNotifier::Poll() {
    polling_ = true;
    const std::uint32_t generation = generation_;
    // The house is not checked for null here: Update calls Poll only after SignedIn found one in
    // the same frame.
    StartTask(AuctionHouse::Instance()->GetMyLogUpdates(
        [self = RefTo(*this), generation](const std::optional<::GetMyLogs>& answer) {
            TradeNotifier* notifier = self.Get();
            // A stale answer returns before touching polling_, which by now may stand for the new
            // player's own request.
            if (notifier == nullptr || notifier->generation_ != generation) {
                return;
            }
            notifier->polling_ = false;
            // The next wait runs from the moment of the answer, not from the request, so a slow
            // answer does not bring the next poll closer.
            const double now = notifier->GetTime().RealTime();
            // An answer without a log list counts as a failure too. IsComplete has to come first,
            // as the nested records are dereferenced after it.
            if (!IsComplete(answer) || !answer->data->getMyLogs->logs) {
                const double wait = notifier->backoff_->Failed();
                notifier->nextPoll_ = now + wait;
                notifier->unreachable_ = true;
                engine::LogWarning("TradeNotices: the log could not be read, next look in " +
                                   std::to_string(std::lround(wait)) + " s");
                return;
            }
            if (notifier->unreachable_) {
                notifier->unreachable_ = false;
                engine::LogInfo("TradeNotices: the log answers again");
            }
            notifier->nextPoll_ = now + notifier->backoff_->Answered();
            notifier->Take(*answer->data->getMyLogs->logs);
        }));
}

// Turns one answered page into queued toasts, the count and the new last seen entry.
void TradeNotifier::Take(const std::vector<Logs>& page) {
    TradeNews news = FindTradeNews(page, lastSeen_);
    if (!lastSeen_) {
        // The first look at this player's log: where it stands is the last seen entry. An empty log
        // stands before every entry ("" sorts first), so the player's first sale is news.
        engine::LogInfo("TradeNotices: watching the log of " + player_);
        news.newest = news.newest.value_or("");
    }
    // Refreshes happen only for entries that give a toast; a page with just a newly posted lot
    // moves the last seen entry and nothing more.
    if (!news.toasts.empty()) {
        // The trades changed the balance and the player's lots: the header and an open list follow.
        if (AuctionHouse* house = AuctionHouse::Instance()) {
            StartIndependentTask(house->GetMyProfileWithoutRaycastBlocker(nullptr));
        }
        if (UIManager* shell = UIManager::instance) {
            shell->ReloadListsAfterTrade();
        }
    }
    for (std::string& toast : news.toasts) {
        queue_.push_back(std::move(toast));
        ++unseen_;
    }
    // The file is written only when the entry changed, so quiet polls cost no write. After a first
    // look at an empty log, "" differs from none and is saved, which keeps the next start from
    // being another first look.
    if (news.newest && news.newest != lastSeen_) {
        lastSeen_ = news.newest;
        store_->Set(player_, *lastSeen_);
    }
    ShowCount();
}

// Zero hides the badge; 99 still shows as "99" and 100 as "99+".
void TradeNotifier::ShowCount() {
    logsBadge.SetActive(unseen_ > 0);
    SetLabel(logsBadgeText, unseen_ > 99 ? "99+" : std::to_string(unseen_));
}

// Result panels are tested first, so they release toasts even while the game play flag is still
// set. Without a game screen manager nothing is held.
bool TradeNotifier::HeldForMission() const {
    const game::GameSceneUIManager* screens = game::GameSceneUIManager::instance;
    if (screens == nullptr) {
        return false;
    }
    for (int result : kResultPanels) {
        if (PanelShown(*screens, result)) {
            return false;
        }
    }
    return game::GameManager::isGamePlayRunning || PanelShown(*screens, kHudPanel) ||
           PanelShown(*screens, kPausePanel);
}

// The toggle flag alone is not enough: the tab must also be active in the scene, so the count
// stays while the tab is hidden.
bool TradeNotifier::LogsTabOpen() const {
    const UIManager* shell = UIManager::instance;
    if (shell == nullptr || !shell->_isMyLogsToggleOn) {
        return false;
    }
    const engine::Toggle* tab = shell->myLogsToggle.Get();
    return tab != nullptr && tab->Object().ActiveInHierarchy();
}

void RegisterTradeNotifier(engine::ComponentRegistry& registry) {
    registry.Register<TradeNotifier>("TradeNotifier", [](engine::Fields<TradeNotifier>& f) {
        f.Field("toastPanel", &TradeNotifier::toastPanel)
            .Field("toastText", &TradeNotifier::toastText)
            .Field("logsBadge", &TradeNotifier::logsBadge)
            .Field("logsBadgeText", &TradeNotifier::logsBadgeText)
            .Field("pollSeconds", &TradeNotifier::pollSeconds)
            .Field("maxPollSeconds", &TradeNotifier::maxPollSeconds)
            .Field("toastSeconds", &TradeNotifier::toastSeconds);
    });
}

}  // namespace Halvorn
