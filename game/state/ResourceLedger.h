// ResourceLedger: the player's 22 resource totals kept on this device, so that nothing earned offline
// or before signing in is lost, and the change of those totals that the marketplace has not accepted.
//
// Rules:
// - One entry per player (the marketplace's player id), plus one entry for play before any sign-in
//   (the empty id). Each entry holds the 22 totals and the unaccepted change: what the totals moved by
//   (rewards, prices) since the marketplace last accepted them.
// - The owner is the player signed into last; while nobody has ever signed in on this device it is the
//   before-sign-in entry. Play with nobody signed in (offline, or before signing in) counts to the owner.
// - The first sign-in ever moves the before-sign-in entry, totals and unaccepted change, into that
//   player's entry, and says so in the log. After that nothing ever moves from one player's entry into
//   another's: signing in as another player makes that player the owner with their own entry (an empty
//   one when new); the previous owner's entry waits, unchanged, until that player signs in again.
// - A local change moves the totals and the unaccepted change together.
// - For a signed-in player the marketplace is the source of truth: at the first successful inventory
//   fetch of a sign-in the totals become the fetched counts plus the unaccepted change (applied once:
//   later fetches of that sign-in do not add it again), and are pushed; once the service accepts the
//   push carrying them, the unaccepted change is cleared.
// - The totals of a push carrying the change are kept until its answer: if the game stops before the
//   answer and the service turns out to hold exactly those totals, the push was taken and the change
//   is not added again.
// - The file "ResourceLedger.json" in the data directory is written whole after every change with the
//   progress file's safety (temporary file, fsync, rename, fsync of the folder), so it always holds the
//   state before or after a change. A file that cannot be decoded is moved aside (".bad"), reported in
//   the log, and the ledger starts empty; a missing file starts empty too.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/IoResult.h"
#include "game/state/ResourceVector.h"

namespace game {

inline constexpr std::string_view kResourceLedgerFileName = "ResourceLedger.json";

struct LedgerEntry {
    ResourceVector totals{};
    ResourceVector unaccepted{};
    // The totals of the last push carrying an unaccepted change, while its acceptance is not known.
    std::optional<ResourceVector> pushed;

    bool operator==(const LedgerEntry&) const = default;
    bool HasUnaccepted() const;
};

class ResourceLedger {
  public:
    using LogLine = std::function<void(std::string_view line)>;

    enum class LoadOutcome {
        Loaded,     // the saved ledger
        Missing,    // no file yet: empty
        SetAside,   // the file could not be decoded: moved aside, empty
        Unreadable  // the file exists but cannot be read: empty, and the file is left alone
    };

    // `directory` is the data directory; none keeps the ledger in memory only.
    ResourceLedger(std::optional<std::string> directory, LogLine log);

    // The ledger file's path (empty when in memory only).
    const std::string& Path() const { return path_; }

    LoadOutcome Load();
    // Writes the whole ledger over the file (nothing to do when in memory only).
    engine::IoStatus Save() const;

    // The owner's player id; empty while nobody has ever signed in here.
    const std::string& Owner() const { return owner_; }
    const LedgerEntry& Current() const;

    // The totals changed on this device to `totals`: the difference joins the unaccepted change.
    void ChangeTotals(const ResourceVector& totals);
    // The totals now are `totals` as the service holds them plus the unaccepted change (a fetch).
    void SetTotals(const ResourceVector& totals);
    // The service accepted the current totals: the unaccepted change is cleared.
    void Accepted();
    // A push of `totals` is under way (kept only while a change is unaccepted).
    void Pushing(const ResourceVector& totals);
    // `playerId` (not empty) signed in. True when the owner changed (the caller takes the new entry's
    // totals); the first sign-in ever also takes over the before-sign-in entry.
    bool SignedIn(const std::string& playerId);

    // The ledger as written to the file, and read back (false, with `error`, for anything that is not a
    // whole ledger: the ledger is then left as it was).
    std::string ToText() const;
    bool FromText(std::string_view text, std::string& error);

  private:
    LedgerEntry& CurrentEntry();

    std::string directory_;
    std::string path_;
    LogLine log_;
    std::string owner_;
    std::map<std::string, LedgerEntry> entries_;
};

}  // namespace game
