// Autopilot: the --autoplay mode. It flies the listed missions one after another and after each mission
// prints one summary line:
//
//   autoplay campaign=0 mission=10 pilot=maxed outcome=win boss=main seconds=75 distance=100.00
//            damage=42 score=1234 destroyed=31 plane=0 levels=5,5,5,5,5,5
//            collected=0,2,...(22 counts) gained=0,1,...(22 counts) totals=3,1,...(22 counts)
//
// `collected` is the mission tally just before the end-of-mission accounting, `gained` what that
// accounting added to the player's totals (the kept share), `totals` the player's 22 totals after it
// (kept in the resource ledger of the data directory, so they carry over from one run to the next;
// the stock pilot's hangar spending before a mission comes off them). `outcome` is win, loss or unfinished
// (no end within the time limit); `boss` names the boss destroyed last (main, mini or none); `damage` is the
// health the plane lost; `plane` and `levels` are the plane flown and its six statistic levels.
//
// Four pilots (--pilot):
//   idle   no input at all: the plane sits where it arrives and fires by itself, no support buttons;
//   stock  the weaving finger and the support buttons, flying the plane and levels the player holds.
//          Before each mission it spends in the hangar, as a player who wins missions in order would:
//          the next plane as soon as it is affordable, then the cheapest affordable upgrades of the
//          plane flown, one at a time;
//   saver  flies as stock does but spends nothing in the hangar: what the missions pay is left for the
//          player (a journey that shops in the hangar with resources earned by flying);
//   maxed  the weaving finger and the support buttons with every statistic of the current plane at its
//          top level, so the run shows the whole mission rather than the state of a saved game.
// Every pilot has the listed missions unlocked. Once every mission has ended it quits the app. The first
// mission starts once start-up has settled (the splash done, no sign-in under way, home or the sign-in
// panel shown; the marketplace screens are then closed), windowed as headless.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "game/state/ResourceVector.h"

namespace app {

struct AutoplayMission {
    int32_t campaign = 0;  // 0 to 4
    int32_t mission = 10;  // 1 to 10
};

struct AutoplayError {
    std::string message;
};

enum class Pilot { Idle, Stock, Saver, Maxed };

// "idle", "stock", "saver" or "maxed".
std::variant<Pilot, AutoplayError> ParsePilot(const std::string& text);
std::string_view PilotName(Pilot pilot);

// "all" (the 50 missions in order, campaign by campaign) or a comma-separated list of campaign:mission, e.g.
// "0:10,3:2".
std::variant<std::vector<AutoplayMission>, AutoplayError> ParseAutoplay(const std::string& text);

class Autopilot : public engine::EngineSystem {
  public:
    Autopilot(std::vector<AutoplayMission> missions, std::ostream& out, Pilot pilot = Pilot::Maxed);
    void BeginFrame(engine::Engine& engine) override;

    // True once every listed mission has ended with a win or a loss.
    bool AllEnded() const { return ended_ == missions_.size(); }

  private:
    enum class Phase { Waiting, Flying, Settling };

    void StartMission(engine::Engine& engine);
    void Fly(engine::Engine& engine);
    void Report(std::string_view outcome);
    void Shop();

    std::vector<AutoplayMission> missions_;
    std::ostream& out_;
    Pilot pilot_;
    std::size_t next_ = 0;
    std::size_t ended_ = 0;
    Phase phase_ = Phase::Waiting;
    long frames_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point quietSince_;  // start-up has waited for the player since
    bool pressed_ = false;
    game::ResourceVector totalsBefore_{};
    std::vector<int32_t> collected_;
};

}  // namespace app
