// TradeNotices: tells the signed-in player at once when they were outbid, a lot of theirs sold, they
// won a lot, or a lot of theirs expired unsold: a short toast on any screen and a count on the Logs
// tab. The notifier polls the player's log (the newest page, GetMyLogUpdates) for entries newer than
// the last one seen, at most every `pollSeconds` (30) and backing off (doubling up to
// `maxPollSeconds`) while the service does not answer; each failed poll logs the wait before the next
// and the first answer after failures says so. The last seen entry is kept per player in
// "TradeNotices.json" in the data directory, so a restart does not repeat old toasts; the first poll
// of a player never seen before only records where the log stands.
//
// During a mission (the HUD or the pause panel is up) toasts wait until a result panel shows. The
// count on the Logs tab goes back to none when the player opens the Logs tab. News also refreshes the
// header's balance (the profile, asked for without the input blocker) and an open My Auctions or Logs
// list. A sign-out ends the watch at once: the signed-out player's queued toasts and count are
// dropped, and their access token (which the game keeps until the next sign-in) is not polled with.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/LogRecords.h"

namespace engine {
class ComponentRegistry;
}

namespace Halvorn {

inline constexpr const char* kTradeNoticesFileName = "TradeNotices.json";

// The toast for a log entry, or none for entries that are no news (bids placed, lots posted ...).
std::optional<std::string> TradeNoticeText(const Logs& entry);

struct TradeNews {
    std::vector<std::string> toasts;    // oldest first
    std::optional<std::string> newest;  // the newest entry id of the page (the new last seen)
};

// The entries of `page` (newest first, as the log answers) newer than `lastSeen`. Entry ids grow with
// time, so "newer" is a larger id. No last seen: nothing is news, only where the log stands.
TradeNews FindTradeNews(const std::vector<Logs>& page, const std::optional<std::string>& lastSeen);

// The wait before the next poll: `interval` after an answer; after a failure twice the previous wait,
// at most `ceiling`.
class PollBackoff {
  public:
    PollBackoff(double interval, double ceiling) : interval_(interval), ceiling_(ceiling), wait_(interval) {}
    double Answered() { return wait_ = interval_; }
    double Failed();
    double Wait() const { return wait_; }

  private:
    double interval_;
    double ceiling_;
    double wait_;
};

// The last seen log entry per player, in a JSON file {"players": {"<player id>": "<entry id>"}}. A file
// that is missing or not such an object reads as empty (and is replaced by the next save).
class LastSeenStore {
  public:
    explicit LastSeenStore(std::string file) : file_(std::move(file)) {}
    std::optional<std::string> Get(const std::string& playerId);
    // Writes the whole file atomically; false (logged) when it could not be written.
    bool Set(const std::string& playerId, const std::string& entryId);

  private:
    void Load();

    std::string file_;
    bool loaded_ = false;
    std::map<std::string, std::string> players_;
};

class TradeNotifier : public engine::Component {
  public:
    // Scene fields.
    engine::ObjectRef toastPanel;
    engine::ComponentRef<engine::TextLabel> toastText;
    engine::ObjectRef logsBadge;
    engine::ComponentRef<engine::TextLabel> logsBadgeText;
    float pollSeconds = 30.0f;
    float maxPollSeconds = 300.0f;
    float toastSeconds = 4.0f;

    void Start() override;
    void Update() override;

    int UnseenCount() const { return unseen_; }
    std::size_t QueuedToasts() const { return queue_.size(); }

    // The player holding `accessToken` signed out: nothing is polled with it or shown of theirs.
    static void SignedOut(std::string accessToken) { signedOutToken_ = std::move(accessToken); }

  private:
    bool SignedIn();
    // Drops everything of the player watched so far (a sign-out or another player signing in).
    void Forget();
    void Poll();
    void Take(const std::vector<Logs>& page);
    void ShowCount();
    bool HeldForMission() const;
    bool LogsTabOpen() const;

    std::optional<PollBackoff> backoff_;
    std::optional<LastSeenStore> store_;
    std::string player_;
    std::optional<std::string> lastSeen_;
    double nextPoll_ = 0.0;
    bool polling_ = false;
    bool unreachable_ = false;      // the last poll failed (logged once it answers again)
    std::uint32_t generation_ = 0;  // a poll answered after the player changed is dropped
    std::deque<std::string> queue_;
    double toastEnds_ = -1.0;
    int unseen_ = 0;
    static inline std::string signedOutToken_;  // until another token is held, across scene reloads
};

void RegisterTradeNotifier(engine::ComponentRegistry& registry);

}  // namespace Halvorn
