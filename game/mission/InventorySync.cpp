// InventorySync: paging of an inventory fetch, applying it to the totals, the push entries, the overall
// score, and the bookkeeping of pushes and fetches that decides what an answer may change.
#include "game/mission/InventorySync.h"

#include <algorithm>
#include <limits>

#include "game/state/GameManager.h"

namespace game {

InventoryPages::Step InventoryPages::Add(const std::optional<Halvorn::GetMyInventoryByGame>& answer) {
    if (!answer || !answer->data || !answer->data->getMyInventorybyGame) {
        return Step::Failed;
    }
    const Halvorn::GetInventories& page = *answer->data->getMyInventorybyGame;
    if (!page.inventory) {
        return Step::Failed;
    }
    entries_.insert(entries_.end(), page.inventory->begin(), page.inventory->end());
    ++pages_;
    const std::string token = page.nextToken.value_or("");
    if (token.empty()) {
        return Step::Complete;
    }
    // A token that repeats the one just used would ask for the same page for ever.
    if (token == nextToken_ || pages_ >= kMaxPages) {
        return Step::Failed;
    }
    nextToken_ = token;
    return Step::NextPage;
}

ResourceVector ApplyInventory(ResourceVector totals, const std::vector<Halvorn::Inventory>& entries) {
    if (entries.empty()) {
        totals.fill(0);
        return totals;
    }
    for (const Halvorn::Inventory& entry : entries) {
        if (!entry.gameItem || !entry.gameItem->itemId) {
            continue;
        }
        const auto& ids = GameManager::ResourceItemIDs;
        const auto found = std::find(ids.begin(), ids.end(), *entry.gameItem->itemId);
        if (found != ids.end()) {
            totals[static_cast<size_t>(found - ids.begin())] = entry.ItemCount;
        }
    }
    return totals;
}

std::vector<Halvorn::InventoryDelta> InventoryDeltas(const ResourceVector& totals) {
    std::vector<Halvorn::InventoryDelta> deltas;
    deltas.reserve(totals.size());
    for (size_t i = 0; i < totals.size(); ++i) {
        deltas.push_back({std::string(GameManager::ResourceItemIDs[i]), totals[i]});
    }
    return deltas;
}

int32_t OverallGameScore() {
    constexpr int kMissionsPerCampaign = 10;
    int64_t sum = 0;
    for (int campaign = 0; campaign < GameManager::TotalCampaign; ++campaign) {
        for (int mission = 1; mission <= kMissionsPerCampaign; ++mission) {
            sum += GameManager::GetLevelBestScore(campaign, mission);
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

std::optional<InventorySync::PushId> InventorySync::StartPush() {
    unsynchronised_ = true;
    if (!fetched_) {
        return std::nullopt;
    }
    return ++pushesStarted_;
}

bool InventorySync::PushAnswered(PushId id, bool accepted) {
    // Only the latest push carries the current totals; an older answer says nothing about them.
    if (id != pushesStarted_ || !fetched_) {
        return false;
    }
    unsynchronised_ = !accepted;
    return accepted;
}

void InventorySync::NewSession() {
    ++pushesStarted_;
    unsynchronised_ = false;
    fetched_ = false;
}

InventorySync::FetchOutcome InventorySync::FetchAnswered(
    FetchId id, const std::optional<std::vector<Halvorn::Inventory>>& entries, ResourceVector& totals,
    const ResourceVector& unaccepted, const std::optional<ResourceVector>& lastPushed) {
    if (!entries || id < pushesStarted_) {
        return FetchOutcome::Ignored;
    }
    if (!fetched_) {
        fetched_ = true;
        // The totals less the unaccepted change are what the service held when last heard from; the
        // fetched entries overwrite them, and the unaccepted change goes on top, this once.
        ResourceVector held{};
        for (size_t i = 0; i < totals.size(); ++i) {
            held[i] = static_cast<int32_t>(int64_t{totals[i]} - unaccepted[i]);
        }
        const ResourceVector fetched = ApplyInventory(held, *entries);
        if (lastPushed && fetched == *lastPushed) {
            totals = fetched;
            unsynchronised_ = false;
            return FetchOutcome::Accepted;
        }
        for (size_t i = 0; i < totals.size(); ++i) {
            totals[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{fetched[i]} + unaccepted[i], 0,
                                                                 std::numeric_limits<int32_t>::max()));
        }
        unsynchronised_ = std::any_of(unaccepted.begin(), unaccepted.end(), [](int32_t c) { return c != 0; });
        return unsynchronised_ ? FetchOutcome::PushAgain : FetchOutcome::Applied;
    }
    if (unsynchronised_) {
        return FetchOutcome::PushAgain;
    }
    totals = ApplyInventory(totals, *entries);
    return FetchOutcome::Applied;
}

}  // namespace game
