// The busiest boss fight of the shipped game, frame by frame: campaign 5, mission 10, the main boss in
// play (mission 10's power shots of ten bullets with no extra pause, on top of each phase's volleys),
// flown with the first plane at its top levels by a finger weaving under the boss, with the shield and
// the wingman called in whenever they are charged. The shipped components, templates,
// scene and level files are loaded as the executable loads them; nothing is drawn (no display system),
// so a frame is the engine's update, tasks, physics and the game's components. The boss's health is
// held inside one phase (its full health raised a millionfold, so the player's hits barely move it) and
// the player's shield is kept up, so the fight runs on at a steady pace.
//
// What is compared, per boss phase, in rounds: at the start of a round the engine world's bodies are
// copied into a fresh bare Box2D world (the same shapes, sensors, filters, positions, velocities,
// awake and enabled states), which takes a few steps to make its contacts; then the engine runs 30
// frames and the copy 30 steps of the same length and iterations, each side timed on this thread's CPU
// clock, alternating which side goes first. A round's ratio is the engine's time over the copy's; the
// reported ratio is the median of 101 rounds, with the quartiles. The copy's moving bodies that leave
// the play area come back to where they started, so it keeps its bullets and contacts for the round
// as the engine does by making and removing them. Heap allocations are counted over the engine's
// frames. bench/instruction-ratio.py gives the same comparison in instructions (callgrind), which the
// machine's load does not move.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "bench/AllocationCounter.h"
#include "bench/InstructionCount.h"
#include "bench/RatioReporter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Input.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/UiActions.h"
#include "game/mission/Bullet.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/LevelScrolling.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "game/state/PlaneStatistic.h"

namespace {

const std::filesystem::path kContent = SKYWARD_CONTENT_DIR;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kCampaign = 4;  // campaign 5, counted from 0
constexpr int kMission = 10;
constexpr int kWarmUpFrames = 600;       // every pool and buffer at its working size
constexpr int kStartUpFrames = 120;      // the splash and start-up before the mission starts
constexpr int kFlyInFrames = 90;         // the plane's fly-in, before the finger goes down
constexpr int kArrivalLimit = 60 * 600;  // frames to reach the main boss
constexpr float kHealthScale = 1e6f;     // the player's hits barely move the boss's health fraction
const float kPhaseFraction[] = {0.9f, 0.5f, 0.15f};  // a health fraction inside each phase

// World (y up, origin at the centre) to canvas points (y down, origin top left).
engine::Vec2 CanvasPoint(engine::Vec2 world) {
    return {world.x + 270.0f, 480.0f - world.y};
}

class BossFight {
  public:
    static BossFight& Get() {
        static BossFight fight;
        return fight;
    }

    bool Ready() const { return boss_.IsSet(); }
    const std::string& Failure() const { return failure_; }
    engine::Engine& Engine() { return engine_; }

    // Holds the boss in `phase` and lets the fight settle there.
    void EnterPhase(int phase) {
        game::EnemyPlane* boss = Boss();
        if (boss == nullptr) {
            return;
        }
        boss->Health = boss->FullHealth * kPhaseFraction[phase];
        game::GameManager::isPlayerShield = true;
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Step();
        }
    }

    // One frame of the fight: the finger weaves under the boss, the support buttons are pressed as
    // soon as they are charged, and the shield is held up.
    void Step() {
        game::GameManager::isPlayerShield = true;
        engine::Input::BeginFrame();
        const double seconds = double(++fightFrames_) * kFrame;
        const engine::GameObject* boss = engine_.GetScene().Get(boss_);
        const float x = boss != nullptr ? boss->GetTransform().Position().x : 0.0f;
        const engine::Vec2 finger{float(x + 120.0 * std::sin(seconds * 1.3)),
                                  float(-330.0 + 60.0 * std::sin(seconds * 0.4))};
        if (pressed_) {
            engine::Input::Feed(engine::InputEvent::PointerMove(CanvasPoint(finger)));
        } else {
            // The finger goes down on the plane, so the drag holds no offset.
            engine::Input::Feed(engine::InputEvent::PointerDown(CanvasPoint(PlanePosition())));
            pressed_ = true;
        }
        game::GameSceneUIManager::instance->ShieldObjOnOff();
        game::GameSceneUIManager::instance->AirSupportObjOnOff();
        engine_.Step(kFrame);
    }

    // Enemy bullets alive now.
    int EnemyBullets() {
        int count = 0;
        engine::Scene& scene = engine_.GetScene();
        for (engine::ObjectHandle root : scene.Roots()) {
            const engine::GameObject* object = scene.Get(root);
            const game::Bullet* bullet = object != nullptr ? object->GetComponent<game::Bullet>() : nullptr;
            if (bullet != nullptr && object->ActiveInHierarchy() &&
                bullet->BulletType == game::Bullet::BulletTypes::EnemyBullet) {
                ++count;
            }
        }
        return count;
    }

  private:
    BossFight() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        data_ = std::filesystem::temp_directory_path() / ("skyward-boss-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(data_);
        if (!engine::OpenAppStorage(data_).Ok()) {
            failure_ = "cannot open the data directory";
            return;
        }
        game::GameManager::ResetToInitialValues();
        engine::SettingsSources sources;
        sources.defaultsDir = kContent / "settings";
        sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
        if (engine::Settings::Load(sources, engine::Settings::Current()).has_value()) {
            failure_ = "cannot read the settings";
            return;
        }
        engine::SetContentFolder(kContent);
        audio_ = std::make_unique<engine::AudioSystem>(std::make_unique<engine::RecordingAudioBackend>(),
                                                       kContent / "sounds");
        app::RegisterAllComponents(engine_.Registry());
        if (!engine::AnimationLibrary::Current().LoadFolder(kContent / "animations").Ok()) {
            failure_ = "cannot read the animations";
            return;
        }
        if (const engine::ContentStatus loaded =
                engine_.LoadContent(kContent / "templates", kContent / "scene" / "Main.json");
            !loaded) {
            failure_ = loaded.Error().Message();
            return;
        }
        Fly();
        if (Boss() == nullptr) {
            boss_ = {};
            failure_ = "the main boss of campaign 5 mission 10 did not come into play";
        }
    }

    ~BossFight() {
        engine_.ResetScene("Empty");
        engine::CloseAppStorage();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    // Starts mission 10 of campaign 5 with the first plane at its top levels, as the maxed autoplay
    // pilot flies it, and flies up to the main boss. The mini boss is brought down two seconds after it
    // came into play, through the same call a hit makes, which reveals the main boss.
    void Fly() {
        for (int i = 0; i < kStartUpFrames; ++i) {
            engine_.Step(kFrame);
        }
        engine::UiActions::Invoke("UIManager.CloseAuctionHouse");
        engine::AppPreferences().SetInt(game::GameManager::CurrentMissionKey(kCampaign), kMission);
        game::GamePlayManager& controller = *game::GamePlayManager::instance;
        game::Planes& plane = controller.AllPlane.Plane[size_t(game::GameManager::GetCurrentPlaneNo())];
        for (game::PlaneStatistic statistic : game::kPlaneStatistics) {
            game::StatisticLevel(plane, statistic) =
                int32_t(game::StatisticPriceTable(plane, statistic).size());
        }
        game::GameManager::CurrentCampaign = kCampaign;
        game::GameSceneUIManager::instance->LevelButtonClick(kMission);
        for (int i = 0; i < kFlyInFrames; ++i) {
            engine_.Step(kFrame);
        }
        int miniBossFrames = 0;
        for (int frame = 0; frame < kArrivalLimit && !boss_.IsSet(); ++frame) {
            Step();
            if (game::EnemyPlane* boss = InPlay()) {
                boss->FullHealth *= kHealthScale;
                boss->Health *= kHealthScale;
                boss_ = boss->Object().Handle();
            } else if (game::EnemyPlane* mini = MiniBossInPlay(); mini != nullptr && ++miniBossFrames > 120) {
                mini->Health = 0;
                mini->SetDamageUI();
            }
        }
    }

    engine::Vec2 PlanePosition() const {
        const game::GameSceneUIManager& flow = *game::GameSceneUIManager::instance;
        const auto plane = static_cast<size_t>(game::GameManager::GetCurrentPlaneNo());
        const engine::GameObject* object =
            plane < flow.AllPlayerPlanesObj.size() ? flow.AllPlayerPlanesObj[plane].Get() : nullptr;
        return object != nullptr ? object->GetTransform().Position() : engine::Vec2{0, -320};
    }

    game::EnemyPlane* MiniBossInPlay() {
        const game::LevelScrolling* level = game::LevelScrolling::instance;
        engine::GameObject* mini = level != nullptr ? level->MiniBossEnemyObj.Get() : nullptr;
        game::EnemyPlane* plane = mini != nullptr ? mini->GetComponent<game::EnemyPlane>() : nullptr;
        return plane != nullptr && mini->ActiveInHierarchy() && plane->isOnGamePlay ? plane : nullptr;
    }

    // The main boss once it is in play.
    game::EnemyPlane* InPlay() {
        const game::LevelScrolling* level = game::LevelScrolling::instance;
        const engine::GameObject* container = level != nullptr ? level->BigBossEnemyObj.Get() : nullptr;
        if (container == nullptr || container->GetTransform().ChildCount() == 0) {
            return nullptr;
        }
        engine::GameObject* boss = engine_.GetScene().Get(container->GetTransform().GetChild(0));
        game::EnemyPlane* plane = boss != nullptr ? boss->GetComponent<game::EnemyPlane>() : nullptr;
        return plane != nullptr && boss->ActiveInHierarchy() && plane->isOnGamePlay ? plane : nullptr;
    }

    game::EnemyPlane* Boss() {
        engine::GameObject* boss = engine_.GetScene().Get(boss_);
        return boss != nullptr ? boss->GetComponent<game::EnemyPlane>() : nullptr;
    }

    std::filesystem::path data_;
    std::string failure_;
    std::unique_ptr<engine::AudioSystem> audio_;
    engine::ObjectHandle boss_;
    long fightFrames_ = 0;
    bool pressed_ = false;
    engine::Engine engine_;  // last: destroyed before the systems it uses
};

// A bare Box2D world holding a copy of the engine world's bodies at one moment: the same shapes, sensors,
// filters, positions and velocities, stepped as the engine steps its world (one 1/60 s step of 8
// velocity and 3 position iterations a frame). Bodies that leave the play area come back to where they
// started with their first velocity, so the copy keeps its bodies and contacts where the engine makes
// and removes bullets.
class BareWorld {
  public:
    explicit BareWorld(const b2World& source) : world_(source.GetGravity()) {
        for (const b2Body* from = source.GetBodyList(); from != nullptr; from = from->GetNext()) {
            b2BodyDef definition;
            definition.type = from->GetType();
            definition.position = from->GetPosition();
            definition.angle = from->GetAngle();
            definition.linearVelocity = from->GetLinearVelocity();
            definition.angularVelocity = from->GetAngularVelocity();
            definition.gravityScale = from->GetGravityScale();
            definition.fixedRotation = from->IsFixedRotation();
            definition.enabled = from->IsEnabled();
            definition.awake = from->IsAwake();
            definition.bullet = from->IsBullet();
            b2Body* body = world_.CreateBody(&definition);
            for (const b2Fixture* fixture = from->GetFixtureList(); fixture != nullptr;
                 fixture = fixture->GetNext()) {
                b2FixtureDef copy;
                copy.shape = fixture->GetShape();
                copy.isSensor = fixture->IsSensor();
                copy.density = fixture->GetDensity();
                copy.friction = fixture->GetFriction();
                copy.restitution = fixture->GetRestitution();
                copy.filter = fixture->GetFilterData();
                body->CreateFixture(&copy);
            }
            // Only enabled bodies move (the pools' idle bullets are disabled and stay where they are).
            if (definition.type == b2_dynamicBody && definition.enabled) {
                moving_.push_back({body, definition.position, definition.linearVelocity});
            }
        }
    }

    void Step() {
        constexpr float kMeters = engine::PhysicsWorld::kPixelsPerMeter;
        world_.Step(float(kFrame), 8, 3);
        for (const BodyStart& start : moving_) {
            const b2Vec2 at = start.body->GetPosition();
            if (at.x * kMeters < -300.0f || at.x * kMeters > 300.0f || at.y * kMeters < -520.0f ||
                at.y * kMeters > 520.0f) {
                start.body->SetTransform(start.position, 0.0f);
                start.body->SetLinearVelocity(start.velocity);
            }
        }
    }

  private:
    struct BodyStart {
        b2Body* body = nullptr;
        b2Vec2 position;
        b2Vec2 velocity;
    };
    b2World world_;
    std::vector<BodyStart> moving_;
};

// The CPU time of this thread in seconds: time the machine's other work takes from us is not counted.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1) + 0.5)];
}

constexpr int kRounds = 101;      // rounds per phase; the median round is reported
constexpr int kRoundFrames = 30;  // frames of each side per round
constexpr int kBareWarmUp = 10;   // steps of a fresh copy before it is timed (its contacts are made)

// One boss phase, engine and bare floor side by side. Each iteration is a round: the engine world is
// copied into a fresh bare world (not timed) and warmed up, then the engine runs kRoundFrames frames
// and the copy kRoundFrames steps, each timed on the thread's CPU clock, the engine first in even
// rounds and the copy first in odd ones; the round's ratio is the engine's time over the copy's. The
// reported ratio is the median round's, with the quartiles beside it; allocations are counted over the
// engine's frames only.
void SideBySide(benchmark::State& state) {
    BossFight& fight = BossFight::Get();
    if (!fight.Ready()) {
        state.SkipWithError(fight.Failure().c_str());
        return;
    }
    const std::string phase = "phase:" + std::to_string(state.range(0));
    fight.EnterPhase(static_cast<int>(state.range(0)));
    const b2World& source = fight.Engine().GetScene().System<engine::PhysicsWorld>().World();
    std::vector<double> ratios;
    std::vector<double> engineFrames;
    std::vector<double> bareSteps;
    std::uint64_t allocations = 0;
    long round = 0;
    const auto timeEngine = [&] {
        const std::uint64_t before = bench::AllocationCount();
        bench::BeginCountedLoop();
        const double start = ThreadSeconds();
        for (int i = 0; i < kRoundFrames; ++i) {
            fight.Step();
        }
        const double seconds = ThreadSeconds() - start;
        allocations += bench::AllocationCount() - before;
        bench::EndCountedLoop("EngineFrame/" + phase, kRoundFrames);
        return seconds;
    };
    const auto timeBare = [&](BareWorld& bare) {
        bench::BeginCountedLoop();
        const double start = ThreadSeconds();
        for (int i = 0; i < kRoundFrames; ++i) {
            bare.Step();
        }
        const double seconds = ThreadSeconds() - start;
        bench::EndCountedLoop("BareBox2DStep/" + phase, kRoundFrames);
        return seconds;
    };
    for (auto _ : state) {
        BareWorld bare(source);
        for (int i = 0; i < kBareWarmUp; ++i) {
            bare.Step();
        }
        double engineSeconds = 0;
        double bareSeconds = 0;
        if (round++ % 2 == 0) {
            engineSeconds = timeEngine();
            bareSeconds = timeBare(bare);
        } else {
            bareSeconds = timeBare(bare);
            engineSeconds = timeEngine();
        }
        state.SetIterationTime(engineSeconds / kRoundFrames);
        engineFrames.push_back(engineSeconds / kRoundFrames * 1e6);
        bareSteps.push_back(bareSeconds / kRoundFrames * 1e6);
        ratios.push_back(engineSeconds / bareSeconds);
    }
    state.counters["ratio"] = Quantile(ratios, 0.5);
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["engine_us"] = Quantile(engineFrames, 0.5);
    state.counters["bare_us"] = Quantile(bareSteps, 0.5);
    state.counters["allocs_per_frame"] = double(allocations) / double(round * kRoundFrames);
    state.counters["enemy_bullets"] = fight.EnemyBullets();
    state.counters["bodies"] = double(fight.Engine().GetScene().System<engine::PhysicsWorld>().BodyCount());
    state.counters["objects"] = double(fight.Engine().GetScene().ObjectCount());
}

}  // namespace

// The Time column is the engine's frame (the mean over the rounds, CPU time).
BENCHMARK(SideBySide)
    ->ArgName("phase")
    ->DenseRange(0, 2)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::vector<bench::Ratio> ratios;
    for (const std::string phase : {"0", "1", "2"}) {
        ratios.push_back({"SideBySide/phase:" + phase, "",
                          "boss phase " + phase + ": engine frame / bare Box2D step, median of rounds",
                          "(aim: at most 1.5)", "ratio"});
    }
    return bench::RunWithRatios(argc, argv, bench::RatioReporter(std::move(ratios)));
}
