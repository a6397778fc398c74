// The mission controller's marketplace synchronisation against a fake marketplace: paging of a fetch,
// failed fetches and pushes, the resources screen and the game score push.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "game/mission/GamePlayManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"

namespace game {
namespace {

constexpr int kWood = 4;
constexpr int kIron = 9;

// Records what the resources screen showed, and when.
class ResourceScreens final : public MissionScreens {
  public:
    void PopupOnOff(int) override {}
    engine::Task RepairingPlan() override { co_return; }
    void DownBtnSpriteSetup(int No) override { highlighted = No; }
    void PlayerResourcesButtonClick() override { shownWood.push_back(GameManager::Wood); }

    int highlighted = -1;
    std::vector<int32_t> shownWood;
};

std::string InventoryPage(const std::vector<std::pair<int, int32_t>>& counts, const std::string& token) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [kind, count] : counts) {
        entries.push_back(
            {{"ItemCount", count},
             {"gameItem", {{"itemId", GameManager::ResourceItemIDs[static_cast<size_t>(kind)]}}}});
    }
    return nlohmann::json{
        {"data", {{"getMyInventorybyGame", {{"inventory", entries}, {"nextToken", token}}}}}}
        .dump();
}

class InventorySyncScene : public ::testing::Test {
  protected:
    InventorySyncScene() {
        engine::CloseAppStorage();
        GameManager::ResetToInitialValues();
        engine::SetContentFolder(SKYWARD_CONTENT_DIR);
        previousSink_ = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        engine_.AddSystem(poll_);
        engine::Scene& scene = engine_.ResetScene();
        const auto make = [&](const char* name) { return scene.CreateObject(name); };
        const engine::ObjectHandle blocker = make("Blocker");
        dialog_ = make("Dialog");
        loading_ = make("Loading");
        auto& api = scene.Get(make("APIManager"))->AddComponent<Halvorn::APIManager>();
        api.raycastBlocker = engine::ObjectRef(scene, blocker);
        api.errorDialog = engine::ObjectRef(scene, dialog_);
        api.RaycastBlock(false);
        scene.Get(dialog_)->SetActive(false);
        auto& house = scene.Get(make("AuctionHouse"))->AddComponent<Halvorn::AuctionHouse>();
        engine::Settings settings;
        settings.Set("marketplace.endpoint", "http://127.0.0.1:4100/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
        settings.Set("marketplace.gameId", "G1");
        house.Configure(settings);
        const engine::ObjectHandle flow = make("UI");
        screens_ = &scene.Get(flow)->AddComponent<ResourceScreens>();
        manager_ = &scene.Get(make("Game"))->AddComponent<GamePlayManager>();
        manager_->ScreenFlow.Bind(engine::ObjectRef(scene, flow));
        manager_->LoadingPopup = engine::ObjectRef(scene, loading_);
        transport_->SetHandler([this](const engine::HttpRequest& request) {
            const std::string query = nlohmann::json::parse(request.body).at("query").get<std::string>();
            for (const auto& [operation, answers] : answers_) {
                if (query.find(operation) != std::string::npos) {
                    sent_.push_back(query);
                    std::string body = answers.front();
                    if (answers.size() > 1) {
                        answers_[operation].erase(answers_[operation].begin());
                    }
                    return engine::FakeHttpReply::Answer(200, body);
                }
            }
            return engine::FakeHttpReply::Answer(200, "{}");
        });
    }
    ~InventorySyncScene() override {
        engine_.ResetScene();
        engine::SetLogSink(std::move(previousSink_));
        engine::CloseAppStorage();
    }

    void Frames(int count = 8) {
        for (int i = 0; i < count; ++i) {
            engine_.Step(1.0 / 60.0);
        }
    }
    // Answers, in order, for the operation (the last one repeats).
    void Answer(const std::string& operation, std::vector<std::string> bodies) {
        answers_[operation] = bodies;
    }
    int Sent(std::string_view operation) const {
        return static_cast<int>(std::count_if(sent_.begin(), sent_.end(), [&](const std::string& q) {
            return q.find(operation) != std::string::npos;
        }));
    }
    bool DialogShown() { return engine_.GetScene().Get(dialog_)->ActiveSelf(); }
    // A first fetch that succeeds with Wood 10, so that pushes may start.
    void FetchOnce() {
        Answer("getMyInventorybyGame", {InventoryPage({{kWood, 10}}, "")});
        manager_->PlayerResources();
        Frames();
        ASSERT_EQ(GameManager::Wood, 10);
    }

    engine::LogSink previousSink_;
    std::shared_ptr<engine::FakeHttpTransport> transport_ = std::make_shared<engine::FakeHttpTransport>();
    engine::HttpClient http_{transport_};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    std::map<std::string, std::vector<std::string>> answers_;
    std::vector<std::string> sent_;
    engine::ObjectHandle dialog_;
    engine::ObjectHandle loading_;
    ResourceScreens* screens_ = nullptr;
    GamePlayManager* manager_ = nullptr;
};

TEST_F(InventorySyncScene, AFetchFollowsEveryPageBeforeApplyingTheTotals) {
    GameManager::Iron = 7;
    GameManager::Steel = 2;
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 12}}, "p2"), InventoryPage({{kIron, 3}}, "")});
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(Sent("getMyInventorybyGame"), 2);
    EXPECT_NE(sent_.back().find("\"p2\""), std::string::npos) << sent_.back();
    EXPECT_EQ(GameManager::Wood, 12);
    EXPECT_EQ(GameManager::Iron, 3);
    EXPECT_EQ(GameManager::Steel, 2) << "a kind no entry names keeps its total";
}

TEST_F(InventorySyncScene, AFailedFetchChangesNothingAndAllowsNoPush) {
    GameManager::Wood = 5;
    const std::string failures[] = {R"({"errors":[{"message":"Unauthorized"}]})", R"({"data":{}})",
                                    "not json"};
    for (const std::string& failure : failures) {
        SCOPED_TRACE(failure);
        Answer("getMyInventorybyGame", {failure});
        manager_->PlayerResources();
        Frames();
        EXPECT_EQ(GameManager::Wood, 5);
    }
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 12}}, "p2"), "{}"});
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 5) << "a fetch whose second page failed applies nothing";
    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    manager_->SavePlayerResources();
    Frames();
    EXPECT_EQ(Sent("pushInventory"), 0) << "the service's totals are not known yet";
}

TEST_F(InventorySyncScene, APushAnsweredNoIsPushedAgainBeforeAFetchIsApplied) {
    FetchOnce();
    Answer("pushInventory", {R"({"data":{"pushInventory":false}})"});
    const int32_t earned[kResourceKindCount] = {0, 0, 0, 0, 4};
    manager_->AddResources(earned);
    Frames();
    EXPECT_EQ(Sent("pushInventory"), 1);
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsInputBlocked());

    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 10}}, "")});
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 14) << "the unsynchronised total stays";
    ASSERT_EQ(Sent("pushInventory"), 2);
    EXPECT_NE(sent_.back().find("itemCount: 14"), std::string::npos) << sent_.back();

    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 10) << "once pushed, the service's inventory applies again";
}

TEST_F(InventorySyncScene, APushFailingWithoutDataShowsTheDialog) {
    FetchOnce();
    Answer("pushInventory", {R"({"errors":[{"message":"x"}]})"});
    manager_->SavePlayerResources();
    Frames();
    EXPECT_TRUE(DialogShown());
}

TEST_F(InventorySyncScene, TheResourcesScreenShowsTheFetchedTotals) {
    GameManager::Wood = 3;
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 12}}, "")});
    manager_->ShowPlayerResources();
    EXPECT_TRUE(engine_.GetScene().Get(loading_)->ActiveSelf());
    EXPECT_EQ(screens_->highlighted, 2);
    EXPECT_TRUE(screens_->shownWood.empty());
    Frames();
    EXPECT_FALSE(engine_.GetScene().Get(loading_)->ActiveSelf());
    EXPECT_EQ(screens_->shownWood, std::vector<int32_t>{12});

    Answer("getMyInventorybyGame", {"{}"});
    manager_->ShowPlayerResources();
    Frames();
    EXPECT_EQ(screens_->shownWood, (std::vector<int32_t>{12, 12})) << "a failed fetch still shows the screen";
}

TEST_F(InventorySyncScene, TheGameScoreIsPushedWhenItExceedsTheStoredOne) {
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(0, 1), 100);
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(1, 3), 250);
    Answer("setHighScore", {R"({"data":{"setHighScore":true}})"});
    struct Case {
        int32_t stored;
        int pushes;
    };
    for (const Case c : {Case{350, 0}, Case{400, 0}, Case{349, 1}}) {
        SCOPED_TRACE(c.stored);
        sent_.clear();
        GameManager::HighScoreInAPI = c.stored;
        manager_->HighScoreSet();
        Frames();
        ASSERT_EQ(Sent("setHighScore"), c.pushes);
        if (c.pushes > 0) {
            EXPECT_NE(sent_.back().find("350"), std::string::npos) << sent_.back();
        }
    }
    EXPECT_FALSE(DialogShown());
}

}  // namespace
}  // namespace game
