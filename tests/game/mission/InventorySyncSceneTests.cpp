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

// Runs the mission controller against scripted marketplace answers and checks which totals the
// player ends up with. A test queues JSON bodies with Answer, calls the controller, and steps the
// engine with Frames so that requests, answers and coroutines can proceed; the transport's handler
// picks a body by operation name and notes the query in sent_. Results are then read from
// GameManager's static totals, the controller's ledger and the noted queries. Answers must be
// queued before the frames that use them, and a fetch has to succeed before a push may go out.
constexpr int kWood = 4;
constexpr int kIron = 9;

// Records what the resources screen showed, and when.
class ResourceScreens final : public MissionScreens {
  public:
    void PopupOnOff(int) override {}
    // Finishes at once, so a repair plan never holds up a test here.
    engine::Task RepairingPlan() override { co_return; }
    void DownBtnSpriteSetup(int No) override { highlighted = No; }
    // Notes the Wood total at the moment the screen opens, which lets a test tell an opening after
    // the fetch from one before it; the length of the list counts the openings.
    void PlayerResourcesButtonClick() override { shownWood.push_back(GameManager::Wood); }

    int highlighted = -1;
    std::vector<int32_t> shownWood;
};

// Builds the body of one inventory answer. The kind is an index into ResourceItemIDs, so entries
// carry the identifiers the game looks for, and an empty token marks the last page.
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

// The id in this answer is what the ledger takes as the owner of the totals, so two sign-ins with
// the same id are the same player.
std::string ProfileAnswer(const std::string& id) {
    return nlohmann::json{{"data", {{"getMyProfile", {{"id", id}, {"name", "Pilot " + id}}}}}}.dump();
}

// Sets up a scene with the marketplace client, the auction house and one mission controller, all
// talking to a fake transport. Storage and GameManager are shared by the whole process, so the
// constructor resets them and the destructor closes the storage again.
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
        // Hidden from the start, so that DialogShown reports a dialog opened by the test's own
        // failure.
        scene.Get(dialog_)->SetActive(false);
        auto& house = scene.Get(make("AuctionHouse"))->AddComponent<Halvorn::AuctionHouse>();
        engine::Settings settings;
        // A loopback address stands in the settings, but requests are answered by the handler
        // installed below. The query documents are the game's own, so the operation names matched
        // there come from the real queries.
        settings.Set("marketplace.endpoint", "http://127.0.0.1:4100/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
        settings.Set("marketplace.gameId", "G1");
        house.Configure(settings);
        flow_ = make("UI");
        // The flow object and its screens must exist before MakeManager runs, because the
        // controller is bound to them there.
        screens_ = &scene.Get(flow_)->AddComponent<ResourceScreens>();
        house_ = &house;
        MakeManager();
        // A signed-in player: the fetches first ask whose inventory they read.
        house.graphApi.SetAccessToken("token-1");
        Answer("getMyProfile", {ProfileAnswer("player-1")});
        transport_->SetHandler([this](const engine::HttpRequest& request) {
            const std::string query = nlohmann::json::parse(request.body).at("query").get<std::string>();
            // The first operation whose name occurs in the query text answers it, in the
            // alphabetical order of the map. A new operation name that is contained in another one
            // would therefore catch the other's requests.
            for (const auto& [operation, answers] : answers_) {
                if (query.find(operation) != std::string::npos) {
                    sent_.push_back(query);
                    // Copied before the erase below, which destroys the element this text comes
                    // from.
                    std::string body = answers.front();
                    // The last body is kept and repeats for later requests; this also keeps the
                    // list from running empty, where front() would be undefined.
                    if (answers.size() > 1) {
                        answers_[operation].erase(answers_[operation].begin());
                    }
                    return engine::FakeHttpReply::Answer(200, body);
                }
            }
            // A request for which no answer was queued gets an empty object and is not noted, so
            // Sent can count an operation only after Answer has named it.
            return engine::FakeHttpReply::Answer(200, "{}");
        });
    }
    ~InventorySyncScene() override {
        // The scene goes first, while the silent sink and the storage are still in place for
        // whatever its components do as they are destroyed.
        engine_.ResetScene();
        engine::SetLogSink(std::move(previousSink_));
        engine::CloseAppStorage();
    }

    // Shared by the constructor and ReloadController. Only the controller is new; it is tied to
    // the same screens and loading popup as the one before.
    void MakeManager() {
        engine::Scene& scene = engine_.GetScene();
        game_ = scene.CreateObject("Game");
        manager_ = &scene.Get(game_)->AddComponent<GamePlayManager>();
        manager_->ScreenFlow.Bind(engine::ObjectRef(scene, flow_));
        manager_->LoadingPopup = engine::ObjectRef(scene, loading_);
    }
    // The scene's mission controller is made anew, as a reload of the scene does; the totals held in
    // GameManager stay.
    void ReloadController() {
        // Must come before MakeManager, which overwrites game_ and with it the only handle to the
        // old controller.
        engine_.GetScene().Destroy(game_);
        Frames(1);
        MakeManager();
    }
    // Another player signs in on this device.
    void SignInAs(const std::string& token, const std::string& player) {
        // The token and the profile answer change together: with the token alone, the fetch would
        // still be told the previous player's id.
        house_->graphApi.SetAccessToken(token);
        Answer("getMyProfile", {ProfileAnswer(player)});
    }
    // Replaces the queued inventory pages and runs one complete fetch. The push answer stays as
    // the test last set it, since a fetch may lead to a push.
    void Fetch(std::vector<std::string> pages) {
        Answer("getMyInventorybyGame", std::move(pages));
        manager_->PlayerResources();
        Frames();
    }
    std::string LastPush() const {
        // Searches from the end because other requests may follow the push. Without any push the
        // result is empty, so a search for an item count in it fails the check.
        for (auto sent = sent_.rbegin(); sent != sent_.rend(); ++sent) {
            if (sent->find("pushInventory") != std::string::npos) {
                return *sent;
            }
        }
        return "";
    }

    // Twenty steps of 1/60 second are a third of a second of game time, enough for the chains used
    // here: profile, two pages and a push.
    void Frames(int count = 20) {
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
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may only follow from this one.
        ASSERT_EQ(GameManager::Wood, 10);
    }

    engine::LogSink previousSink_;
    // The order of these members matters: each of the next two is built from the one before it,
    // and destruction runs the other way round, so the client outlives the scope that installs it.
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
    engine::ObjectHandle flow_;
    engine::ObjectHandle game_;
    Halvorn::AuctionHouse* house_ = nullptr;
    GamePlayManager* manager_ = nullptr;
};

// The fifth element is index 4, kWood; the kinds not listed are zero.
constexpr int32_t kFourWood[kResourceKindCount] = {0, 0, 0, 0, 4};

TEST_F(InventorySyncScene, AFetchFollowsEveryPageBeforeApplyingTheTotals) {
    GameManager::Iron = 7;
    GameManager::Steel = 2;
    // The first page names a further token, so its 12 Wood must wait for the second page. Iron
    // goes from 7 to the 3 found there, and Steel is named on neither page.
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
    // Three ways to have no inventory: an error without data, data without the record, and a body
    // that is not JSON.
    const std::string failures[] = {R"({"errors":[{"message":"Unauthorized"}]})", R"({"data":{}})",
                                    "not json"};
    for (const std::string& failure : failures) {
        SCOPED_TRACE(failure);
        Answer("getMyInventorybyGame", {failure});
        manager_->PlayerResources();
        Frames();
        EXPECT_EQ(GameManager::Wood, 5);
    }
    // The first page alone would set Wood to 12; the second lacks its data, so the whole fetch
    // counts as failed.
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 12}}, "p2"), "{}"});
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 5) << "a fetch whose second page failed applies nothing";
    // Queued although no push is expected: it makes a push that is sent by mistake visible to
    // Sent.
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
    // The failed push must release the input block, or the player could not dismiss the dialog.
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsInputBlocked());

    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    // The service still answers the old 10. Applying it would lose the 4 Wood earned, so the fetch
    // keeps 14 and pushes again; the push carries the full total of 14, not the difference.
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 10}}, "")});
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 14) << "the unsynchronised total stays";
    ASSERT_EQ(Sent("pushInventory"), 2);
    EXPECT_NE(sent_.back().find("itemCount: 14"), std::string::npos) << sent_.back();

    // The fake service goes on answering 10, whatever was pushed. That the total drops from 14 to
    // 10 shows that fetches overwrite again once the push was accepted.
    manager_->PlayerResources();
    Frames();
    EXPECT_EQ(GameManager::Wood, 10) << "once pushed, the service's inventory applies again";
}

TEST_F(InventorySyncScene, APushFailingWithoutDataShowsTheDialog) {
    FetchOnce();
    // Unlike a plain false, this answer has no data at all; it must reach the player in the same
    // way.
    Answer("pushInventory", {R"({"errors":[{"message":"x"}]})"});
    manager_->SavePlayerResources();
    Frames();
    EXPECT_TRUE(DialogShown());
}

TEST_F(InventorySyncScene, TheResourcesScreenShowsTheFetchedTotals) {
    GameManager::Wood = 3;
    Answer("getMyInventorybyGame", {InventoryPage({{kWood, 12}}, "")});
    manager_->ShowPlayerResources();
    // Checked before any frame runs: the popup and the highlighted button come at once, while the
    // screen itself waits for the fetch and so opens with 12 and not with the stale 3.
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
    // The best scores add up to 100 + 250 = 350. An equal stored score of 350 or a higher one
    // sends nothing; 349 is the closest value that does.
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

TEST_F(InventorySyncScene, SignInAppliesTheChangeMadeBeforeItOnceAndClearsItWhenAccepted) {
    manager_->AddResources(kFourWood);  // a mission won before signing in
    Frames();
    EXPECT_EQ(Sent("pushInventory"), 0) << "the service's totals are not known yet";
    // The ledger remembers the 4 Wood as a change the service has not accepted, which is what the
    // first fetch adds to its counts: 10 + 4 = 14.
    EXPECT_EQ(manager_->Ledger().Current().unaccepted[kWood], 4);

    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    Fetch({InventoryPage({{kWood, 10}}, "")});
    EXPECT_EQ(GameManager::Wood, 14);
    EXPECT_EQ(manager_->Ledger().Owner(), "player-1");
    ASSERT_EQ(Sent("pushInventory"), 1);
    EXPECT_NE(LastPush().find("itemCount: 14"), std::string::npos) << LastPush();
    EXPECT_FALSE(manager_->Ledger().Current().HasUnaccepted()) << "accepted: nothing is left to add";

    Fetch({InventoryPage({{kWood, 14}}, "")});
    EXPECT_EQ(GameManager::Wood, 14) << "the change is not added a second time";
    // With nothing unaccepted left, a lower count is taken as it is, and a plain overwrite causes
    // no push, so the number of pushes stays at 1.
    Fetch({InventoryPage({{kWood, 11}}, "")});
    EXPECT_EQ(GameManager::Wood, 11) << "the marketplace's count holds (3 Wood sold there)";
    EXPECT_EQ(Sent("pushInventory"), 1);
}

TEST_F(InventorySyncScene, ASecondPlayerDoesNotInheritTheFirstPlayersTotalsOrChange) {
    FetchOnce();  // player-1 holds 10 Wood
    Answer("pushInventory", {R"({"data":{"pushInventory":false}})"});
    manager_->AddResources(kFourWood);  // not accepted: player-1's change stays open
    Frames();
    ASSERT_EQ(GameManager::Wood, 14);
    // Taken as a baseline because player-1's refused push has already been counted.
    const int pushesBefore = Sent("pushInventory");

    SignInAs("token-2", "player-2");
    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    Fetch({InventoryPage({{kIron, 5}}, "")});
    EXPECT_EQ(manager_->Ledger().Owner(), "player-2");
    EXPECT_EQ(GameManager::Wood, 0) << "none of player-1's Wood shows for player-2";
    EXPECT_EQ(GameManager::Iron, 5);
    EXPECT_EQ(Sent("pushInventory"), pushesBefore) << "player-2 has nothing unaccepted to push";

    // A new token but the same profile id: the open change is found by player and not by token, so
    // 10 + 4 gives 14 again, and the 5 Iron of player-2 are gone.
    SignInAs("token-3", "player-1");
    Fetch({InventoryPage({{kWood, 10}}, "")});
    EXPECT_EQ(GameManager::Wood, 14) << "player-1's open change waited for player-1";
    EXPECT_EQ(GameManager::Iron, 0);
    EXPECT_NE(LastPush().find("itemCount: 14"), std::string::npos) << LastPush();
}

TEST_F(InventorySyncScene, AReloadWithTotalsHeldCountsThemOnce) {
    Answer("pushInventory", {R"({"data":{"pushInventory":true}})"});
    Fetch({InventoryPage({{kWood, 50}}, "")});
    ASSERT_EQ(GameManager::Wood, 50);
    // The new controller finds 50 Wood already held in GameManager. Treating all of it as earned
    // would give 50 + 54 = 104 on the next successful fetch.
    ReloadController();

    manager_->AddResources(kFourWood);
    // A failed fetch in between leaves the 54 alone and must not use up the open change of 4,
    // which the next fetch still needs.
    Fetch({"{}"});
    EXPECT_EQ(GameManager::Wood, 54);
    Fetch({InventoryPage({{kWood, 50}}, "")});
    EXPECT_EQ(GameManager::Wood, 54) << "the held 50 are the service's, only the 4 earned are added";
    EXPECT_NE(LastPush().find("itemCount: 54"), std::string::npos) << LastPush();
}

}  // namespace
}  // namespace game
