// The autoplay pilot: mission start, the weaving finger, the support buttons and the summary lines.
#include "app/Autopilot.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Input.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/UiActions.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/GameRandom.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/MissionEnd.h"
#include "game/mission/PlayerPlane.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "game/state/PlaneStatistic.h"

namespace app {
namespace {

constexpr int32_t kCampaigns = 5;
constexpr int32_t kMissions = 10;
// Frames before the finger goes down: the plane's fly-in takes 1.2 s.
constexpr long kFlyInFrames = 90;
// A mission that has not ended after this many frames (4 minutes) is given up.
constexpr long kFrameLimit = 60L * 240;
// Frames between a mission's end and the next start, so the end-of-mission tasks settle.
constexpr long kSettleFrames = 30;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Start-up has settled once it has waited for the player this long (wall time: a remembered sign-in
// starts a moment after the splash is done and its answer comes in wall time, however fast headless
// frames run)...
constexpr auto kQuietTime = std::chrono::milliseconds(1500);
// ...or, at the latest, after this long.
constexpr auto kStartUpLimit = std::chrono::seconds(30);

bool Shown(const engine::Scene& scene, std::string_view path) {
    const engine::GameObject* object = scene.Get(scene.Find(path));
    return object != nullptr && object->ActiveInHierarchy();
}

// Where start-up stands: signed in (home shown, the marketplace screens closed), waiting for the player
// (the splash's continue button or the sign-in panel shown, no request holding the input blocker), or
// still busy. A mission started while busy would be cut short by a remembered sign-in that completes
// and sends the game home, or flown behind the splash.
enum class StartUp { Busy, WaitingForPlayer, SignedIn };

StartUp StartUpState(const engine::Scene& scene) {
    if (!scene.Find("Halvorn").IsSet()) {
        return StartUp::SignedIn;  // no marketplace screens: nothing to wait for
    }
    if (Shown(scene, "Halvorn/InputBlocker")) {
        return StartUp::Busy;
    }
    const bool shellOpen = Shown(scene, "Halvorn/Screens/Splash") || Shown(scene, "Halvorn/Screens/SignIn");
    if (Shown(scene, "UI/Home") && !shellOpen) {
        return StartUp::SignedIn;
    }
    if (Shown(scene, "Halvorn/Screens/SignIn") || Shown(scene, "Halvorn/Screens/Splash/ContinueButton")) {
        return StartUp::WaitingForPlayer;
    }
    return StartUp::Busy;
}
constexpr uint32_t kRandomSeed = 20261223;

// The logical canvas is 540 x 960 points with y down; the world has its origin in the centre, y up.
engine::Vec2 CanvasPoint(engine::Vec2 world) {
    return {world.x + 270.0f, 480.0f - world.y};
}

const engine::GameObject* CurrentPlaneObject(const game::GameSceneUIManager& flow) {
    const auto plane = static_cast<size_t>(game::GameManager::GetCurrentPlaneNo());
    return plane < flow.AllPlayerPlanesObj.size() ? flow.AllPlayerPlanesObj[plane].Get() : nullptr;
}

engine::Vec2 CurrentPlanePosition(const game::GameSceneUIManager& flow) {
    const engine::GameObject* object = CurrentPlaneObject(flow);
    return object != nullptr ? object->GetTransform().Position() : engine::Vec2{0, -320};
}

const game::PlayerPlane* FlownPlane(const game::GameSceneUIManager& flow) {
    const engine::GameObject* object = CurrentPlaneObject(flow);
    return object != nullptr ? object->GetComponent<game::PlayerPlane>() : nullptr;
}

// The weave, `seconds` after the finger went down: it starts where the plane sits after its fly-in
// (the drag keeps the plane's offset from the finger), sweeps slowly across the play area with a
// gentle climb and dive, and narrows around a boss in play so the guns stay on it.
engine::Vec2 FingerAt(double seconds, const float* bossX) {
    const double y = -330.0 + 60.0 * std::sin(seconds * 0.4);
    if (bossX != nullptr) {
        return {static_cast<float>(*bossX + 50.0 * std::sin(seconds * 2.0)), static_cast<float>(y)};
    }
    return {static_cast<float>(170.0 * std::sin(seconds * 0.9)), static_cast<float>(y)};
}

// The x of a boss that is in play, if any.
bool BossInPlay(float& x) {
    const game::LevelScrolling* level = game::LevelScrolling::instance;
    if (level == nullptr) {
        return false;
    }
    const engine::GameObject* container = level->BigBossEnemyObj.Get();
    const engine::GameObject* candidates[] = {
        level->MiniBossEnemyObj.Get(),
        container != nullptr ? container->GetScene().Get(container->GetTransform().GetChild(0)) : nullptr};
    for (const engine::GameObject* boss : candidates) {
        const game::EnemyPlane* plane = boss != nullptr ? boss->GetComponent<game::EnemyPlane>() : nullptr;
        if (plane != nullptr && boss->ActiveInHierarchy() && plane->isOnGamePlay) {
            x = boss->GetTransform().Position().x;
            return true;
        }
    }
    return false;
}

// Statistic levels bought, one at a time, cheapest first (fewest items in all).
int32_t PriceSize(const game::PlaneResourcesName& price) {
    int32_t items = 0;
    for (const int32_t count : price.ToArray()) {
        items += count;
    }
    return items;
}

const game::PlaneResourcesName* NextPrice(const game::Planes& plane, game::PlaneStatistic statistic) {
    const auto& table = game::StatisticPriceTable(plane, statistic);
    const auto level = static_cast<size_t>(game::StatisticLevel(plane, statistic));
    return level < table.size() ? &table[level] : nullptr;
}

bool ParseNumber(std::string_view text, int32_t low, int32_t high, int32_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && out >= low && out <= high;
}

bool PanelShown(const game::GameSceneUIManager& flow, int index) {
    if (index < 0 || static_cast<size_t>(index) >= flow.PopupBG.size()) {
        return false;
    }
    const engine::GameObject* panel = flow.PopupBG[static_cast<size_t>(index)].Get();
    return panel != nullptr && panel->ActiveSelf();
}

float HealthOf(const engine::GameObject* object) {
    const game::EnemyPlane* boss = object != nullptr ? object->GetComponent<game::EnemyPlane>() : nullptr;
    return boss != nullptr ? boss->Health : 1.0f;
}

// Every statistic of the plane at its top level.
void TopLevels(game::Planes& plane) {
    for (game::PlaneStatistic statistic : game::kPlaneStatistics) {
        game::StatisticLevel(plane, statistic) =
            static_cast<int32_t>(game::StatisticPriceTable(plane, statistic).size());
    }
}

template <class Counts>
std::string Joined(const Counts& counts) {
    std::string text;
    for (size_t k = 0; k < counts.size(); ++k) {
        text += (k == 0 ? "" : ",") + std::to_string(counts[k]);
    }
    return text;
}

}  // namespace

std::variant<Pilot, AutoplayError> ParsePilot(const std::string& text) {
    for (const Pilot pilot : {Pilot::Idle, Pilot::Stock, Pilot::Saver, Pilot::Maxed}) {
        if (text == PilotName(pilot)) {
            return pilot;
        }
    }
    return AutoplayError{"--pilot needs idle, stock, saver or maxed, not '" + text + "'"};
}

std::string_view PilotName(Pilot pilot) {
    switch (pilot) {
        case Pilot::Idle:
            return "idle";
        case Pilot::Stock:
            return "stock";
        case Pilot::Saver:
            return "saver";
        case Pilot::Maxed:
            return "maxed";
    }
    return "maxed";
}

std::variant<std::vector<AutoplayMission>, AutoplayError> ParseAutoplay(const std::string& text) {
    std::vector<AutoplayMission> missions;
    if (text == "all") {
        for (int32_t c = 0; c < kCampaigns; ++c) {
            for (int32_t m = 1; m <= kMissions; ++m) {
                missions.push_back({c, m});
            }
        }
        return missions;
    }
    if (!text.empty() && text.back() == ',') {
        return AutoplayError{"--autoplay: a campaign:mission pair is missing after the last ','"};
    }
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t colon = item.find(':');
        AutoplayMission mission;
        if (colon == std::string::npos ||
            !ParseNumber(std::string_view(item).substr(0, colon), 0, kCampaigns - 1, mission.campaign) ||
            !ParseNumber(std::string_view(item).substr(colon + 1), 1, kMissions, mission.mission)) {
            return AutoplayError{"--autoplay needs \"all\" or campaign:mission pairs (0-4:1-10), not '" +
                                 item + "'"};
        }
        missions.push_back(mission);
    }
    if (missions.empty()) {
        return AutoplayError{"--autoplay needs at least one campaign:mission"};
    }
    return missions;
}

Autopilot::Autopilot(std::vector<AutoplayMission> missions, std::ostream& out, Pilot pilot)
    : missions_(std::move(missions)), out_(out), pilot_(pilot) {}

void Autopilot::BeginFrame(engine::Engine& engine) {
    game::GameSceneUIManager* flow = game::GameSceneUIManager::instance;
    if (flow == nullptr || game::GamePlayManager::instance == nullptr) {
        return;
    }
    ++frames_;
    switch (phase_) {
        case Phase::Waiting: {
            const auto now = std::chrono::steady_clock::now();
            if (frames_ == 1) {
                startedAt_ = now;
                quietSince_ = now;
            }
            const StartUp state = StartUpState(engine.GetScene());
            if (state != StartUp::WaitingForPlayer) {
                quietSince_ = now;
            }
            if (state == StartUp::SignedIn || now - quietSince_ >= kQuietTime ||
                now - startedAt_ >= kStartUpLimit) {
                // The marketplace screens (splash or sign-in) would cover the flight: close them.
                if (Shown(engine.GetScene(), "Halvorn/Screens/Splash") ||
                    Shown(engine.GetScene(), "Halvorn/Screens/SignIn")) {
                    engine::UiActions::Invoke("UIManager.CloseAuctionHouse");
                }
                StartMission(engine);
            }
            break;
        }
        case Phase::Flying:
            Fly(engine);
            break;
        case Phase::Settling:
            if (frames_ < kSettleFrames) {
                break;
            }
            if (next_ < missions_.size()) {
                StartMission(engine);
            } else {
                engine.GetApplication().Quit();
            }
            break;
    }
}

void Autopilot::StartMission(engine::Engine& engine) {
    (void)engine;
    game::SeedGameRandom(kRandomSeed);
    const AutoplayMission& mission = missions_[next_++];
    engine::AppPreferences().SetInt(game::GameManager::CurrentMissionKey(mission.campaign), kMissions);
    game::GamePlayManager& controller = *game::GamePlayManager::instance;
    const auto plane = static_cast<size_t>(game::GameManager::GetCurrentPlaneNo());
    if (pilot_ == Pilot::Maxed && plane < controller.AllPlane.Plane.size()) {
        TopLevels(controller.AllPlane.Plane[plane]);
    }
    if (pilot_ == Pilot::Stock) {
        Shop();
    }
    totalsBefore_ = game::GameManager::Resources();
    game::GameManager::CurrentCampaign = mission.campaign;
    game::GameSceneUIManager::instance->LevelButtonClick(mission.mission);
    phase_ = Phase::Flying;
    frames_ = 0;
    pressed_ = false;
}

void Autopilot::Fly(engine::Engine& engine) {
    (void)engine;
    game::GameSceneUIManager& flow = *game::GameSceneUIManager::instance;
    if (PanelShown(flow, game::kMissionWonPanel)) {
        Report("win");
        return;
    }
    if (PanelShown(flow, game::kMissionLostWithRepairPanel) || PanelShown(flow, game::kMissionLostPanel)) {
        Report("loss");
        return;
    }
    if (frames_ > kFrameLimit) {
        Report("unfinished");
        flow.GameHomeButtonClick();
        return;
    }
    collected_ = game::GamePlayManager::instance->CurrentMissionResources;
    if (pilot_ == Pilot::Idle) {
        return;
    }
    engine::Input::BeginFrame();
    if (frames_ >= kFlyInFrames) {
        float bossX = 0;
        const bool boss = BossInPlay(bossX);
        const engine::Vec2 finger = CanvasPoint(
            FingerAt(static_cast<double>(frames_ - kFlyInFrames) * kFrameSeconds, boss ? &bossX : nullptr));
        if (pressed_) {
            engine::Input::Feed(engine::InputEvent::PointerMove(finger));
        } else {
            // The finger goes down on the plane, so the drag holds no offset left from an earlier mission.
            engine::Input::Feed(engine::InputEvent::PointerDown(CanvasPoint(CurrentPlanePosition(flow))));
            pressed_ = true;
        }
    }
    flow.ShieldObjOnOff();
    flow.AirSupportObjOnOff();
}

void Autopilot::Report(std::string_view outcome) {
    engine::Input::Feed(engine::InputEvent::PointerUp({0, 0}));
    const AutoplayMission& mission = missions_[next_ - 1];
    const game::GamePlayManager& controller = *game::GamePlayManager::instance;
    int destroyed = 0;
    const char* boss = "none";
    if (const game::LevelScrolling* level = game::LevelScrolling::instance) {
        for (const engine::ObjectRef& enemy : level->AllEnemyObj) {
            destroyed += HealthOf(enemy.Get()) <= 0 ? 1 : 0;
        }
        const engine::GameObject* container = level->BigBossEnemyObj.Get();
        const engine::GameObject* mainBoss =
            container != nullptr ? container->GetScene().Get(container->GetTransform().GetChild(0)) : nullptr;
        if (HealthOf(mainBoss) <= 0) {
            boss = "main";
            ++destroyed;
        } else if (HealthOf(level->MiniBossEnemyObj.Get()) <= 0) {
            boss = "mini";
        }
    }
    const game::ResourceVector after = game::GameManager::Resources();
    game::ResourceVector gained{};
    for (size_t k = 0; k < gained.size(); ++k) {
        gained[k] = after[k] - totalsBefore_[k];
    }
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.2f", static_cast<double>(controller.Percentage));
    const int32_t planeNo = game::GameManager::GetCurrentPlaneNo();
    const game::PlayerPlane* flown = FlownPlane(*game::GameSceneUIManager::instance);
    const long damage = flown != nullptr ? std::lround(flown->FullHealth - flown->Health) : 0;
    std::vector<int32_t> levels;
    if (static_cast<size_t>(planeNo) < controller.AllPlane.Plane.size()) {
        for (game::PlaneStatistic statistic : game::kPlaneStatistics) {
            levels.push_back(
                game::StatisticLevel(controller.AllPlane.Plane[static_cast<size_t>(planeNo)], statistic));
        }
    }
    out_ << "autoplay campaign=" << mission.campaign << " mission=" << mission.mission
         << " pilot=" << PilotName(pilot_) << " outcome=" << outcome << " boss=" << boss
         << " seconds=" << frames_ / 60 << " distance=" << distance << " damage=" << damage
         << " score=" << game::GameManager::HighScore << " destroyed=" << destroyed << " plane=" << planeNo
         << " levels=" << Joined(levels) << " collected=" << Joined(collected_)
         << " gained=" << Joined(gained) << " totals=" << Joined(after) << std::endl;
    if (outcome != "unfinished") {
        ++ended_;
    }
    phase_ = Phase::Settling;
    frames_ = 0;
}

}  // namespace app

namespace app {

// Spending between missions through the hangar's own operations, so prices and saves are the game's.
void Autopilot::Shop() {
    game::GameSceneUIManager& flow = *game::GameSceneUIManager::instance;
    std::vector<game::Planes>& planes = game::GamePlayManager::instance->AllPlane.Plane;
    // The next plane: the first not owned of the planes the hangar sells.
    for (size_t p = 1; p < planes.size() && p < flow.AllPlanes.size(); ++p) {
        if (planes[p].isPlaneBuy) {
            continue;
        }
        if (game::IsAffordable(game::GameManager::Resources(),
                               planes[p].Upgrade.PlaneUpgradeType.PlaneBuy.ToArray())) {
            flow.PlaneBuyButtonClick(static_cast<int>(p));
        }
        break;
    }
    const auto current = static_cast<size_t>(game::GameManager::GetCurrentPlaneNo());
    if (current >= planes.size()) {
        return;
    }
    for (;;) {
        const game::PlaneResourcesName* cheapest = nullptr;
        int row = -1;
        for (game::PlaneStatistic statistic : game::kPlaneStatistics) {
            const game::PlaneResourcesName* price = NextPrice(planes[current], statistic);
            if (price != nullptr && game::IsAffordable(game::GameManager::Resources(), price->ToArray()) &&
                (cheapest == nullptr || PriceSize(*price) < PriceSize(*cheapest))) {
                cheapest = price;
                row = static_cast<int>(statistic);
            }
        }
        if (cheapest == nullptr) {
            return;
        }
        flow.PlaneClick(static_cast<int>(current));
        flow.PlanUpgradeButtonClick(row);
        if (!flow.isEnoghResources()) {
            return;
        }
        flow.PlaneUpgradeAndSubtractResources();
    }
}

}  // namespace app
