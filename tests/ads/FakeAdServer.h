// FakeAdServer: an AdServer without a network for the SDK layers' tests. Each unit answers a fill (of
// the unit's format, lasting one second) unless told to fail; every request is recorded with the
// thread it came from; completed rewarded views earn tickets "ticket-1", "ticket-2", ...
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdServer.h"

namespace ads::testing {

struct RecordedFill {
    FillRequest request;
    std::thread::id thread;
};

class FakeAdServer final : public AdServer {
  public:
    FillAnswer RequestFill(const FillRequest& request) override;
    std::optional<AdError> ReportShown(const std::string& fillId) override;
    CompletionAnswer ReportCompleted(const std::string& fillId) override;
    std::optional<AdError> Probe() override;

    // The unit answers this error instead of a fill.
    void Fail(const std::string& unit, AdError error);
    void Unreachable(bool unreachable);

    std::vector<RecordedFill> Fills() const;
    std::vector<std::string> Shown() const;
    std::vector<std::string> Completed() const;
    int Probes() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, AdError> failing_;
    std::map<std::string, AdFormat> formats_;
    bool unreachable_ = false;
    std::vector<RecordedFill> fills_;
    std::vector<std::string> shown_;
    std::vector<std::string> completed_;
    int probes_ = 0;
    int tickets_ = 0;
};

}  // namespace ads::testing
