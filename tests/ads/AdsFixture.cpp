// AdsFixture: the scene, the fake answers of the marketplace and the reward service, the log capture.
#include "tests/ads/AdsFixture.h"

#include "ads/AdComponents.h"
#include "ads/AdStage.h"
#include "ads/AdWorker.h"
#include "ads/MobileAds.h"
#include "ads/VideoAds.h"
#include "engine/config/Settings.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/MainThreadQueue.h"

namespace ads::testing {
namespace {

// Builds the world the ad tests run in and moves it forward one controlled frame at a time. The
// constructor wires logging, settings, sign-in and transport first, then fills a new scene with
// the marketplace objects, the ad stage and the screen flow. Requests pass through one handler
// that records them in sent_ before answering, and log lines collect in log_; the query methods
// read those two lists and the scene. The destructor undoes the process-wide parts so that the
// next test starts afresh.
constexpr const char* kProfileAnswer = R"({"data":{"getMyProfile":{"id":"u-1","balance":110}}})";

}  // namespace

AdsFixture::AdsFixture() {
    // The sink holds a pointer to this fixture, so it must be replaced before the fixture goes
    // away; the destructor does that last.
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    engine::SetContentFolder(SKYWARD_CONTENT_DIR);
    engine::Settings::Current().Set("rewards.endpoint", kRewardUrl);
    game::GameManager::UserID = "u-1";
    game::GameManager::AccessToken = "access-1";
    transport_->SetHandler([this](const engine::HttpRequest& request) {
        // Recorded before the answer is chosen, with the engine's time, so tests can check both
        // what was sent and when. A test that installs its own handler must repeat this line or
        // Sent finds nothing.
        sent_.push_back({request, engine_.GetTime().RealTime()});
        if (request.url == kRewardUrl) {
            return engine::FakeHttpReply::Answer(200, R"({"credited":true,"amount":10})");
        }
        // Any URL other than the reward one gets the profile, whatever the query asked for.
        return engine::FakeHttpReply::Answer(200, kProfileAnswer);
    });
    engine_.AddSystem(poll_);
    engine::RegisterRenderComponents(engine_.Registry());
    engine::RegisterUiComponents(engine_.Registry());
    // Component types are registered before the templates that may name them are loaded.
    RegisterAdComponents(engine_.Registry());
    EXPECT_TRUE(engine_.Templates().LoadDirectory(SKYWARD_CONTENT_DIR "/templates").Ok());
    engine::Scene& scene = engine_.ResetScene();

    Add<Halvorn::MainThreadQueue>("MainThreadQueue");
    auto& api = Add<Halvorn::APIManager>("APIManager");
    api.raycastBlocker = engine::ObjectRef(scene, Object("Blocker").Handle());
    api.errorDialog = engine::ObjectRef(scene, Object("Dialog").Handle());
    api.errorDialog->SetActive(false);
    api.RaycastBlock(false);
    auto& house = Add<Halvorn::AuctionHouse>("AuctionHouse");
    // A separate Settings object goes to the auction house alone; the reward endpoint above is set
    // in the shared current settings.
    engine::Settings market;
    market.Set("marketplace.endpoint", "http://market.test/graphql");
    market.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
    market.Set("marketplace.gameId", "G1");
    house.Configure(market);

    auto& stage = Add<AdStage>("AdStage");
    stage.BannerTemplate = {"AdBanner"};
    stage.InterstitialTemplate = {"AdInterstitial"};
    stage.RewardedTemplate = {"AdRewarded"};

    // The screen flow stays inactive: only its panels and coin effects take part.
    engine::GameObject& flow = Object("ScreenFlow");
    // Switched off before the component is added, so the screen manager is attached to an object
    // that is already inactive.
    flow.SetActive(false);
    screens_ = &flow.AddComponent<game::GameSceneUIManager>();
    // Seventeen panels, 0 to 16, because the reward panel that RewardShown checks is at index 16.
    for (int i = 0; i <= 16; ++i) {
        engine::GameObject& panel = Object("Panel" + std::to_string(i));
        panel.SetActive(false);
        screens_->PopupBG.emplace_back(scene, panel.Handle());
    }
    engine::GameObject& coins = Object("Coins");
    coins_ = coins.Handle();
    // Both coins are children of "Coins" and start inactive. Coin1 is created first and is the
    // child that RewardShown looks at.
    for (const char* name : {"Coin1", "Coin2"}) {
        const engine::ObjectHandle coin = scene.CreateObject(name, coins_);
        scene.Get(coin)->SetActive(false);
    }
    coins.SetActive(false);
    screens_->AdCoinsEffectObj = engine::ObjectRef(scene, coins_);
}

AdsFixture::~AdsFixture() {
    // Whatever the SDK threads still hand over lands in this scene, not in the next test's.
    Frames(3);
    VideoAds::ResetForTests();
    engine_.ResetScene();
    Halvorn::MainThreadQueue::Jobs().Drain();
    game::GameManager::UserID.clear();
    game::GameManager::AccessToken.clear();
    engine::SetLogSink({});
}

void AdsFixture::Frame() {
    // Waiting first means that whatever the workers were given is finished before the step, so the
    // result does not depend on thread timing.
    MobileAds::Worker().WaitIdle();
    VideoAds::Worker().WaitIdle();
    engine_.Step(1.0 / 60.0);
}

void AdsFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void AdsFixture::Seconds(double seconds) {
    // The added half rounds to the nearest frame: 3.5 seconds gives 210.5, cut to 210, and a
    // product just under a whole number does not lose a frame.
    Frames(static_cast<int>(seconds * 60.0 + 0.5));
}

// Finds or creates: asking twice for a name gives the same object while it lives, so two Add calls
// with one name put both components on one object.
engine::GameObject& AdsFixture::Object(const std::string& name) {
    engine::Scene& scene = engine_.GetScene();
    engine::ObjectHandle handle = scene.Find(name);
    if (!scene.IsAlive(handle)) {
        handle = scene.CreateObject(name);
    }
    return *scene.Get(handle);
}

std::vector<SentRequest> AdsFixture::Sent(bool (SentRequest::*kind)() const) const {
    std::vector<SentRequest> matching;
    for (const SentRequest& sent : sent_) {
        if ((sent.*kind)()) {
            matching.push_back(sent);
        }
    }
    return matching;
}

bool AdsFixture::Logged(const std::string& line) const {
    // Compares whole lines; part of a line does not match.
    return std::find(log_.begin(), log_.end(), line) != log_.end();
}

bool AdsFixture::RewardShown() const {
    const engine::Scene& scene = const_cast<engine::Engine&>(engine_).GetScene();
    const engine::GameObject* coins = scene.Get(coins_);
    // The panel, the coin parent and the first coin must all be active. The coin is checked by its
    // own flag, since an active parent says nothing about it.
    return screens_->PopupBG[16]->ActiveSelf() && coins->ActiveSelf() &&
           scene.Get(coins->GetTransform().GetChild(0))->ActiveSelf();
}

}  // namespace ads::testing
