// The resource ledger: owners and entries, local changes and fetched totals, and its file.
#include "game/state/ResourceLedger.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/storage/TextFile.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Json CountsJson(const ResourceVector& counts) {
    Json list = Json::array();
    for (const int32_t count : counts) {
        list.push_back(count);
    }
    return list;
}

bool ReadCounts(const Json& list, ResourceVector& counts) {
    if (!list.is_array() || list.size() != counts.size()) {
        return false;
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!list[i].is_number_integer()) {
            return false;
        }
        const int64_t value = list[i].get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        counts[i] = static_cast<int32_t>(value);
    }
    return true;
}

std::string Named(const std::string& playerId) {
    return playerId.empty() ? std::string("play before sign-in") : "player " + playerId;
}

}  // namespace

bool LedgerEntry::HasUnaccepted() const {
    return std::any_of(unaccepted.begin(), unaccepted.end(), [](int32_t count) { return count != 0; });
}

ResourceLedger::ResourceLedger(std::optional<std::string> directory, LogLine log)
    : directory_(directory.value_or("")),
      path_(directory ? *directory + "/" + std::string(kResourceLedgerFileName) : std::string()),
      log_(std::move(log)) {
    entries_[owner_];
}

ResourceLedger::LoadOutcome ResourceLedger::Load() {
    if (path_.empty()) {
        return LoadOutcome::Missing;
    }
    engine::RemoveAbandonedTemporaries(path_);
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) {
        return LoadOutcome::Missing;
    }
    engine::IoResult<std::string> text = engine::ReadTextFile(path_);
    if (!text) {
        log_("ResourceLedger: the ledger cannot be read (" + text.Error() +
             "); the totals start empty and the file is left as it is");
        return LoadOutcome::Unreadable;
    }
    std::string error;
    if (FromText(text.Value(), error)) {
        return LoadOutcome::Loaded;
    }
    engine::IoResult<std::filesystem::path> aside = engine::MoveFileAside(path_);
    log_("ResourceLedger: the ledger is damaged (" + error + "); it " +
         (aside ? "was moved to " + aside.Value().string() : "could not be moved aside: " + aside.Error()) +
         " and the totals start empty");
    return LoadOutcome::SetAside;
}

engine::IoStatus ResourceLedger::Save() const {
    if (path_.empty()) {
        return {};
    }
    return engine::WriteTextFileAtomic(path_, ToText());
}

const LedgerEntry& ResourceLedger::Current() const {
    return entries_.at(owner_);
}

LedgerEntry& ResourceLedger::CurrentEntry() {
    return entries_[owner_];
}

void ResourceLedger::ChangeTotals(const ResourceVector& totals) {
    LedgerEntry& entry = CurrentEntry();
    for (size_t i = 0; i < totals.size(); ++i) {
        entry.unaccepted[i] =
            Saturated(int64_t{entry.unaccepted[i]} + int64_t{totals[i]} - int64_t{entry.totals[i]});
    }
    entry.totals = totals;
}

void ResourceLedger::SetTotals(const ResourceVector& totals) {
    CurrentEntry().totals = totals;
}

void ResourceLedger::Accepted() {
    CurrentEntry().unaccepted.fill(0);
    CurrentEntry().pushed.reset();
}

void ResourceLedger::Pushing(const ResourceVector& totals) {
    LedgerEntry& entry = CurrentEntry();
    if (entry.HasUnaccepted()) {
        entry.pushed = totals;
    }
}

bool ResourceLedger::SignedIn(const std::string& playerId) {
    if (playerId.empty() || playerId == owner_) {
        return false;
    }
    if (owner_.empty()) {
        const LedgerEntry before = entries_[owner_];
        entries_.erase(owner_);
        LedgerEntry& joined = entries_[playerId];
        joined.pushed.reset();
        for (size_t i = 0; i < before.totals.size(); ++i) {
            joined.totals[i] = Saturated(int64_t{joined.totals[i]} + before.totals[i]);
            joined.unaccepted[i] = Saturated(int64_t{joined.unaccepted[i]} + before.unaccepted[i]);
        }
        log_("ResourceLedger: the resources of play before sign-in join " + Named(playerId) +
             ", the first account signed into on this device");
    } else {
        log_("ResourceLedger: " + Named(playerId) + " signed in after " + Named(owner_) +
             "; each keeps their own totals");
    }
    owner_ = playerId;
    CurrentEntry();
    return true;
}

std::string ResourceLedger::ToText() const {
    Json players = Json::object();
    for (const auto& [id, entry] : entries_) {
        players[id] = {{"totals", CountsJson(entry.totals)}, {"unaccepted", CountsJson(entry.unaccepted)}};
        if (entry.pushed) {
            players[id]["pushed"] = CountsJson(*entry.pushed);
        }
    }
    return Json{{"owner", owner_}, {"players", players}}.dump();
}

bool ResourceLedger::FromText(std::string_view text, std::string& error) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto owner = root.find("owner");
    const auto players = root.find("players");
    if (owner == root.end() || !owner->is_string() || players == root.end() || !players->is_object()) {
        error = "no owner or no players";
        return false;
    }
    std::map<std::string, LedgerEntry> entries;
    for (const auto& [id, value] : players->items()) {
        LedgerEntry entry;
        if (!value.is_object() || !value.contains("totals") || !value.contains("unaccepted") ||
            !ReadCounts(value["totals"], entry.totals) ||
            !ReadCounts(value["unaccepted"], entry.unaccepted)) {
            error = "the entry of " + Named(id) + " is not 22 totals and 22 unaccepted counts";
            return false;
        }
        if (value.contains("pushed")) {
            ResourceVector pushed{};
            if (!ReadCounts(value["pushed"], pushed)) {
                error = "the last push of " + Named(id) + " is not 22 counts";
                return false;
            }
            entry.pushed = pushed;
        }
        entries[id] = entry;
    }
    const std::string ownerId = owner->get<std::string>();
    if (!ownerId.empty() && entries.contains("")) {
        error = "play before sign-in is kept beside a signed-in owner";
        return false;
    }
    owner_ = ownerId;
    entries_ = std::move(entries);
    entries_[owner_];
    return true;
}

}  // namespace game
