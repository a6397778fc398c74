// InventorySync: keeps the game's 22 resource totals and the player's marketplace inventory in step.
// It decides, without touching the network, what a fetched inventory does to the totals and whether the
// totals must be pushed; GamePlayManager runs the marketplace operations and reports their answers here.
//
// Rules that keep the player's resources safe:
// - A fetch counts only when every page of it arrived complete (pages are followed by `nextToken` until
//   it is empty). A failed or partial fetch changes nothing; only a complete, empty inventory means zero.
// - Nothing is pushed before a fetch has succeeded: the totals before that are not the service's. The
//   change the service has not accepted yet (the resource ledger's, see game/state/ResourceLedger.h) is
//   added to the first fetched inventory, once, and pushed; totals merely held (a scene reload keeps
//   them in memory) are the service's and are not added again.
// - A push that fails or is answered "no" leaves the totals unsynchronised. A fetch answered while they
//   are unsynchronised is not applied (the totals are pushed again instead), and a fetch requested
//   before the latest push started is discarded: it describes the inventory before that push.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/ResourceVector.h"
#include "marketplace/client/QueryEnvelopes.h"

namespace game {

// The pages of one inventory fetch, collected until the last one.
class InventoryPages {
  public:
    enum class Step { NextPage, Complete, Failed };

    // Adds the answer to the page asked for last. NextPage: ask for NextToken() next.
    Step Add(const std::optional<Halvorn::GetMyInventoryByGame>& answer);
    const std::string& NextToken() const { return nextToken_; }
    const std::vector<Halvorn::Inventory>& Entries() const { return entries_; }

    // A service that keeps answering with more pages is cut off here; the fetch then fails.
    static constexpr int kMaxPages = 64;

  private:
    std::vector<Halvorn::Inventory> entries_;
    std::string nextToken_;
    int pages_ = 0;
};

// The 22 totals overwritten by the inventory entries: an empty list sets every total to 0; otherwise
// each entry whose item id is one of the 22 identifiers (exact comparison) sets that total, the later
// of two entries for one kind wins, other entries are skipped and unnamed kinds keep their value.
ResourceVector ApplyInventory(ResourceVector totals, const std::vector<Halvorn::Inventory>& entries);

// The 22 push entries: identifier i with the current total i.
std::vector<Halvorn::InventoryDelta> InventoryDeltas(const ResourceVector& totals);

// The overall game score: the sum of the stored best scores of every mission of every campaign.
int32_t OverallGameScore();

class InventorySync {
  public:
    using PushId = std::uint64_t;
    using FetchId = std::uint64_t;

    enum class FetchOutcome {
        Applied,   // the totals now hold the fetched inventory
        Accepted,  // first fetch: the service already holds the totals last pushed, change included
        Ignored,   // nothing arrived complete, or the answer was older than the latest push
        PushAgain  // the totals are unsynchronised: they stay and must be pushed again
    };

    // The totals changed: the push to start now, or none while no fetch has succeeded yet.
    std::optional<PushId> StartPush();
    // The answer to push `id` arrived; `accepted` when the service answered yes. True when that push
    // carried the current totals and was accepted: nothing is left unaccepted.
    bool PushAnswered(PushId id, bool accepted);

    // A fetch is about to be requested.
    FetchId StartFetch() const { return pushesStarted_; }
    // The fetch `id` ended with `entries` (none: it failed). Updates `totals` when applied. `unaccepted`
    // is the part of `totals` the service has not accepted; the first fetch applied adds it to the
    // fetched counts, unless the service holds exactly `lastPushed`, the totals of a push whose answer
    // never came (it was taken: nothing is added).
    FetchOutcome FetchAnswered(FetchId id, const std::optional<std::vector<Halvorn::Inventory>>& entries,
                               ResourceVector& totals, const ResourceVector& unaccepted,
                               const std::optional<ResourceVector>& lastPushed = std::nullopt);

    // Another sign-in: the next fetch is again a first fetch, and answers to earlier fetches and pushes
    // no longer count.
    void NewSession();

    bool Unsynchronised() const { return unsynchronised_; }
    bool HasFetched() const { return fetched_; }

  private:
    PushId pushesStarted_ = 0;
    bool unsynchronised_ = false;
    bool fetched_ = false;
};

}  // namespace game
