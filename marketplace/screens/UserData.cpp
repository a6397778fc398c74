// UserData: a leaderboard slot, the small profile, and the filling of all slots in one frame.
#include "marketplace/screens/UserData.h"

#include <vector>

#include "game/screens/GameSceneUIManager.h"
#include "game/screens/SoundManager.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {
namespace {

// Puts a high-score answer on the leaderboard and, when a row's name is clicked, into the small
// profile. PopulateLeaderBoardData hands each entry to a slot's Show, which keeps the player's
// figures in the slot's fields; UserNameBtnClick later reads those fields, so a slot has to be
// filled before its click shows anything useful. Panels and slots are reached through the
// GameSceneUIManager singleton on each call, and without it there are no slots and no panel opens.
constexpr int kLeaderboardPanel = 13;
constexpr int kSmallProfilePanel = 15;

// Looks only at the board's direct children and keeps those carrying a UserData, so indexes count
// slots, not children: with a heading first and two slots after it, index 0 is the second child.
// The pointers are borrowed from the scene; use them at once rather than storing them.
std::vector<UserData*> LeaderboardSlots() {
    std::vector<UserData*> slots;
    game::GameSceneUIManager* screens = game::GameSceneUIManager::instance;
    engine::GameObject* board = screens != nullptr ? screens->LeaderBoardObj.Get() : nullptr;
    if (board == nullptr) {
        return slots;
    }
    for (const engine::ObjectHandle child : board->GetTransform().Children()) {
        engine::GameObject* slot = board->GetScene().Get(child);
        if (UserData* data = slot != nullptr ? slot->GetComponent<UserData>() : nullptr) {
            slots.push_back(data);
        }
    }
    return slots;
}

void SetText(const engine::ObjectRef& object, std::string text) {
    engine::GameObject* target = object.Get();
    if (engine::TextLabel* label = target != nullptr ? target->GetComponent<engine::TextLabel>() : nullptr) {
        label->SetText(std::move(text));
    }
}

}  // namespace

UserData* LeaderboardSlot(int index) {
    const std::vector<UserData*> slots = LeaderboardSlots();
    // With three slots, 2 gives the last one, while 3 and -1 give null.
    return index >= 0 && static_cast<size_t>(index) < slots.size() ? slots[static_cast<size_t>(index)]
                                                                   : nullptr;
}

void UserData::Show(const PlayerDataWithScore& entry) {
    // An entry without a player falls back to a default record, so every field is overwritten and
    // nothing of the slot's previous player remains.
    const UserDatas player = entry.username.value_or(UserDatas{});
    buyCount = player.buyCount;
    name = player.name.value_or("");
    createdAt = player.createdAt.value_or("");
    title = player.title.value_or("");
    soldAmount = player.soldAmount;
    buyAmount = player.buyAmount;
    soldCount = player.soldCount;
    postedAuctionsCount = player.postedAuctionsCount;
    SetLabel(UserHighScore, std::to_string(entry.score));
    SetLabel(UserName, name);
    SetLabel(UserTitle, title);
}

void UserData::UserNameBtnClick() {
    game::GameSceneUIManager* screens = game::GameSceneUIManager::instance;
    if (screens == nullptr) {
        return;
    }
    const NumberCulture culture = NumberCulture::Current();
    SetText(screens->ProfileUserName, name);
    SetText(screens->ProfileUserTitle, title);
    SetText(screens->ProfileUserBuyAmount, culture.Format(buyAmount));
    SetText(screens->ProfileUserBuyCount, std::to_string(buyCount));
    SetText(screens->ProfileUserSoldAmount, culture.Format(soldAmount));
    SetText(screens->ProfileUserSoldCount, std::to_string(soldCount));
    // Needs at least 16 panels in the list. The panel is switched on directly, not through
    // PopupOnOff, so this click leaves the leaderboard open beneath it.
    if (static_cast<size_t>(kSmallProfilePanel) < screens->PopupBG.size()) {
        screens->PopupBG[kSmallProfilePanel].SetActive(true);
    }
}

void PopulateLeaderBoardData(const GetHighScores& scores) {
    const std::vector<UserData*> slots = LeaderboardSlots();
    // Hiding all slots first means a shorter answer leaves no stale rows: after ten entries, an
    // answer of three shows three.
    for (UserData* slot : slots) {
        slot->Object().SetActive(false);
    }
    const std::vector<PlayerDataWithScore> entries =
        scores.getHighScores.value_or(std::vector<PlayerDataWithScore>{});
    // Must stay ahead of the empty check, or an empty answer would return with input still
    // blocked.
    APIManager::BlockInput(false);
    if (entries.empty()) {
        return;
    }
    for (size_t i = 0; i < entries.size() && i < slots.size(); ++i) {
        slots[i]->Show(entries[i]);
        slots[i]->Object().SetActive(true);
    }
    if (game::GameSceneUIManager* screens = game::GameSceneUIManager::instance) {
        screens->PopupOnOff(kLeaderboardPanel);
    }
    if (game::SoundManager* sound = game::SoundManager::instance) {
        sound->SoundBtnClicked("ButtonClicked");
    }
}

}  // namespace Halvorn
