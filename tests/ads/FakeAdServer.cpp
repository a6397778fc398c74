// FakeAdServer: recorded requests and scripted answers.
#include "tests/ads/FakeAdServer.h"

#include <cstdio>

namespace ads::testing {

// Plays the ad network in memory, with its state behind one mutex because SDK threads call it
// while the test reads it. A fill request is recorded first, so refused ones count too, and then
// gets either the unit's scripted error or a fill. The format is remembered under the new id,
// which lets a later completion decide whether the view earns a ticket.
FillAnswer FakeAdServer::RequestFill(const FillRequest& request) {
    std::lock_guard lock(mutex_);
    fills_.push_back({request, std::this_thread::get_id()});
    if (const auto failing = failing_.find(request.unit); failing != failing_.end()) {
        return {std::nullopt, failing->second};
    }
    char id[32];
    // The request count in hex, padded to 24 digits: the second request gets 23 zeros and a 2.
    // Refused requests use up numbers as well. The buffer has room for the digits and the
    // terminator.
    std::snprintf(id, sizeof id, "%024zx", fills_.size());
    formats_[id] = request.format;
    return {AdFill{id, request.unit, request.format, "logo", "An ad", 1.0}, {}};
}

std::optional<AdError> FakeAdServer::ReportShown(const std::string& fillId) {
    std::lock_guard lock(mutex_);
    shown_.push_back(fillId);
    return std::nullopt;
}

CompletionAnswer FakeAdServer::ReportCompleted(const std::string& fillId) {
    std::lock_guard lock(mutex_);
    completed_.push_back(fillId);
    const bool rewarded = formats_[fillId] == AdFormat::Rewarded;
    // The counter advances for rewarded views alone, so a banner completed in between leaves no
    // gap in the ticket numbers.
    return {true, rewarded ? "ticket-" + std::to_string(++tickets_) : "", {}};
}

std::optional<AdError> FakeAdServer::Probe() {
    std::lock_guard lock(mutex_);
    // Counted before the reachability check, so failed probes are included.
    ++probes_;
    if (unreachable_) {
        return AdError{AdFailure::Network, "Connection: refused"};
    }
    return std::nullopt;
}

void FakeAdServer::Fail(const std::string& unit, AdError error) {
    std::lock_guard lock(mutex_);
    failing_[unit] = std::move(error);
}

void FakeAdServer::Unreachable(bool unreachable) {
    std::lock_guard lock(mutex_);
    unreachable_ = unreachable;
}

std::vector<RecordedFill> FakeAdServer::Fills() const {
    std::lock_guard lock(mutex_);
    // Returned as a copy made under the lock, so the test can walk it while a worker adds more.
    return fills_;
}

std::vector<std::string> FakeAdServer::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::string> FakeAdServer::Completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

int FakeAdServer::Probes() const {
    std::lock_guard lock(mutex_);
    return probes_;
}

}  // namespace ads::testing
