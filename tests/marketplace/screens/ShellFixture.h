// ShellFixture: a marketplace scene for the shell's tests, built from scene JSON: the service desk
// (APIManager with its dialog and blocker), the marketplace client on a fake HTTP transport that answers
// each operation as the test scripts it, the five tab switches, nine account panels, the list containers
// with their scroll views, and a row template that writes each row's entry into its label.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/MarketplaceClientComponents.h"
#include "marketplace/screens/MarketplaceScreenComponents.h"
#include "marketplace/screens/UIManager.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace Halvorn::testing {

using Json = nlohmann::json;

// The operation a GraphQL request asks for: the first known result name found in its body.
inline std::string OperationOf(const engine::HttpRequest& request) {
    // Names are tried in the order of this list, not in the order they occur in the body. A body
    // with none of them becomes "unknown", which gets an answer only if a test scripts that key.
    for (const char* name : {"getUserAuctions", "getAuctions", "getMyInventorybyGame", "getMyLogs",
                             "getMyProfile", "getMyGameScore", "getHighScores"}) {
        if (request.body.find(name) != std::string::npos) {
            return name;
        }
    }
    return "unknown";
}

// Ids and bids follow the index: a count of 2 gives lot0 with bid 0 and lot1 with bid 1. Numbering
// restarts on each call, so two pages built here share ids.
inline Json AuctionsPage(int count, Json nextToken) {
    Json auctions = Json::array();
    for (int i = 0; i < count; ++i) {
        auctions.push_back({{"id", "lot" + std::to_string(i)}, {"bid", i}});
    }
    return {{"data", {{"getAuctions", {{"auctions", auctions}, {"nextToken", nextToken}}}}}};
}

// The entries are all alike and carry no id, so a test can count them but not tell one from
// another.
inline Json LogsPage(int count, Json nextToken) {
    Json logs = Json::array();
    for (int i = 0; i < count; ++i) {
        logs.push_back({{"action", "Bid"}});
    }
    return {{"data", {{"getMyLogs", {{"logs", logs}, {"nextToken", nextToken}}}}}};
}

inline Json ProfileAnswer(double balance) {
    return {{"data", {{"getMyProfile", {{"id", "user-7"}, {"name", "Ada"}, {"balance", balance}}}}}};
}

// The constructor wires up logging, component types and HTTP; SetUp then writes the scene to disk,
// loads it and runs the first frame. A test scripts answers with Answer or AnswerText, steps the
// engine with Frames or Settle, and reads the result from the scene, requests_ or logLines_.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        // The sink writes into this object, so the one it replaces is kept for TearDown to put
        // back. Each line is copied because a string_view does not own its text.
        previousSink_ = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
        engine_.AddSystem(poll_);
        engine::ComponentRegistry& registry = engine_.Registry();
        // The scene names its components by type, so the types are registered before SetUp loads
        // it.
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        RegisterMarketplaceClientComponents(registry);
        RegisterMarketplaceScreenComponents(registry);
        fake_->SetHandler([this](const engine::HttpRequest& request) {
            const std::string operation = OperationOf(request);
            // Recorded before the lookup, so RequestCount also counts requests that have no
            // scripted answer and fail as lost connections.
            requests_.push_back({operation, request.body});
            auto scripted = answers_.find(operation);
            if (scripted == answers_.end()) {
                return engine::FakeHttpReply::Fail(engine::HttpFailure::Connection);
            }
            return scripted->second(request);
        });
    }

    // Loading sits here and not in the constructor because it calls the virtual Scene(), and an
    // override is not reached while the base class is being constructed. If the assertion on
    // loading fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        const std::filesystem::path templates = directory_.Path() / "templates";
        std::filesystem::create_directories(templates);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before LoadContent reads it. The file name matches the "Row" that the prefab
        // fields in SceneText refer to.
        std::ofstream(templates / "Row.json")
            << Json{{"name", "Row"}, {"components", {{{"type", "Image"}}, {{"type", "TextLabel"}}}}}.dump();
        const std::filesystem::path file = directory_.Path() / "Shell.json";
        std::ofstream(file) << Scene().dump();
        const engine::ContentStatus loaded = engine_.LoadContent(templates, file);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        engine::Settings settings;
        settings.Set("marketplace.endpoint", "http://127.0.0.1:4100/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
        settings.Set("marketplace.gameId", "G1");
        // The AuctionHouse comes from the loaded scene, so this follows LoadContent, and it
        // precedes the first frame so that requests sent from then on have their settings.
        AuctionHouse::Instance()->Configure(settings);
        // The Buy and similar-items lists need the player's id; tests about the profile script their own.
        Answer("getMyProfile", ProfileAnswer(10));
        // Writing the lot's id into the label lets a test read which lot a row stands for; a lot
        // without an id leaves the label empty.
        Shell().buyRowFiller = [](engine::GameObject& row, const Auction& lot) {
            row.GetComponent<engine::TextLabel>()->SetText(lot.id.value_or(""));
        };
        Frames(1);
    }

    // A derived fixture overrides this to load another scene, for instance the result of
    // SceneText() with some fields changed.
    virtual Json Scene() const { return SceneText(); }

    // The sink goes back before the members are destroyed, since the installed one would otherwise
    // write into a dead logLines_. An override has to call this version too, or the sink and the
    // GameManager state leak into the next test.
    void TearDown() override {
        engine::SetLogSink(std::move(previousSink_));
        game::GameManager::ResetToInitialValues();
    }

    static Json Named(const std::string& name, Json components = Json::array(),
                      Json children = Json::array()) {
        return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    }

    static Json SceneText() {
        Json panels = Json::array();
        Json panelRefs = Json::array();
        // Objects and paths are built in step, so entry i of PopupBG refers to Panel i, from 0 to
        // 9.
        for (int i = 0; i < 10; ++i) {
            panels.push_back(Named("Panel" + std::to_string(i)));
            panelRefs.push_back("Halvorn/Screens/Panel" + std::to_string(i));
        }
        Json lists = Json::array();
        // Each pair holds the prefix of the object's name and the value for scrollPanel: "Buy" and
        // "BUY" give BuyView, whose rows go under Halvorn/Screens/BuyView/Content.
        const std::pair<const char*, const char*> views[] = {{"Buy", "BUY"},
                                                             {"Sell", "SELL"},
                                                             {"Auctions", "MY_AUCTIONS"},
                                                             {"Logs", "MY_LOGS"},
                                                             {"Similar", "SIMILAR_ITEMS"},
                                                             {"Search", "SEARCH_ITEMS"}};
        for (const auto& [name, panel] : views) {
            lists.push_back(
                Named(std::string(name) + "View",
                      {{{"type", "Image"}, {"fields", {{"Size", {400, 300}}}}},
                       {{"type", "ScrollView"},
                        {"fields", {{"Content", "Halvorn/Screens/" + std::string(name) + "View/Content"}}}},
                       {{"type", "ScrollController"}, {"fields", {{"scrollPanel", panel}}}}},
                      {Named("Content")}));
        }
        Json tabs = Json::array();
        for (const char* tab : {"Home", "BuyTab", "SellTab", "AuctionsTab", "LogsTab"}) {
            tabs.push_back(Named(tab, {{{"type", "Image"}}, {{"type", "Toggle"}}}));
        }
        Json screens = Named("Screens", Json::array(), panels);
        for (Json& list : lists) {
            screens["children"].push_back(list);
        }
        for (Json& tab : tabs) {
            screens["children"].push_back(tab);
        }
        for (const char* label : {"Title", "UserName", "Balance"}) {
            screens["children"].push_back(Named(label, {{{"type", "TextLabel"}}}));
        }
        screens["children"].push_back(Named("SearchField", {{{"type", "Image"}}, {{"type", "TextInput"}}}));
        screens["children"].push_back(Named("RememberMe", {{{"type", "Image"}}}));
        screens["children"].push_back(Named("ProfileButton", {{{"type", "Image"}}, {{"type", "Button"}}}));
        // These need no components; they exist so that the UIManager fields below have an object
        // to refer to.
        for (const char* panel : {"SellPanel", "ProfilePopup", "WatchAds"}) {
            screens["children"].push_back(Named(panel));
        }
        const std::string s = "Halvorn/Screens/";
        // Scene objects are referred to by their full path from the root, templates by bare name.
        // Renaming an object above means changing its path here as well.
        Json shell = {{"type", "UIManager"},
                      {"fields",
                       {{"titleText", s + "Title"},
                        {"usernameText", s + "UserName"},
                        {"balanceText", s + "Balance"},
                        {"searchInputField", s + "SearchField"},
                        {"homeToggle", s + "Home"},
                        {"buyToggle", s + "BuyTab"},
                        {"sellToggle", s + "SellTab"},
                        {"myAuctionsToggle", s + "AuctionsTab"},
                        {"myLogsToggle", s + "LogsTab"},
                        {"PopupBG", panelRefs},
                        {"sellItemPanel", s + "SellPanel"},
                        {"profilePopup", s + "ProfilePopup"},
                        {"searchScrollView", s + "SearchView"},
                        {"RemeberMeObj", s + "RememberMe"},
                        {"WatchAdsPanel", s + "WatchAds"},
                        {"ProfileBtn", s + "ProfileButton"},
                        {"buyItemParent", s + "BuyView/Content"},
                        {"buyItemPrefab", "Row"},
                        {"sellItemParent", s + "SellView/Content"},
                        {"sellItemPrefab", "Row"},
                        {"LogItemPrefab", "Row"},
                        {"LogItemParent", s + "LogsView/Content"},
                        {"auctionItemParent", s + "AuctionsView/Content"},
                        {"auctionItemPrefab", "Row"},
                        {"similarItemParent", s + "SimilarView/Content"},
                        {"searchBuyItemParent", s + "SearchView/Content"}}}};
        Json root =
            Named("Halvorn",
                  {{{"type", "MainThreadQueue"}},
                   {{"type", "AuctionHouse"}, {"fields", {{"halvorn", "Halvorn/Screens"}}}},
                   {{"type", "APIManager"},
                    {"fields", {{"errorDialog", "Halvorn/Dialog"}, {"raycastBlocker", "Halvorn/Blocker"}}}},
                   shell},
                  {screens, Named("Dialog"), Named("Blocker")});
        // The indices follow the child order given above: 0 is Screens, 1 the dialog, 2 the
        // blocker. A child inserted ahead of them would shift both.
        root["children"][1]["active"] = false;  // the dialog and the blocker start hidden
        root["children"][2]["active"] = false;
        return {{"name", "Shell"}, {"objects", {root}}};
    }

    // Settle goes through this too, so an override changes both. At 60 steps a second its 20
    // frames cover a third of a second of engine time.
    virtual void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.Step(1.0 / 60.0);
        }
    }
    // Frames until every request has been answered and every row built.
    void Settle() { Frames(20); }

    // The body is turned into text now, so later changes to the caller's Json have no effect. A
    // second call for the same operation replaces the first, and the answer repeats for each
    // request until then.
    void Answer(const std::string& operation, Json body) {
        answers_[operation] = [text = body.dump()](const engine::HttpRequest&) {
            return engine::FakeHttpReply::Answer(200, text);
        };
    }
    // Takes the text as it is, so a test can send a body that is not valid JSON, which Answer
    // cannot produce.
    void AnswerText(const std::string& operation, std::string text) {
        answers_[operation] = [text](const engine::HttpRequest&) {
            return engine::FakeHttpReply::Answer(200, text);
        };
    }

    UIManager& Shell() { return *UIManager::instance; }
    // The result is dereferenced unchecked, so the path must name an object that is still in the
    // scene.
    engine::GameObject& Find(const std::string& path) {
        return *engine_.GetScene().Get(engine_.GetScene().Find(path));
    }
    // Counts direct children of Content, so a row counts once whatever it holds. The argument is
    // the view's object name, such as "BuyView", not a full path as Text takes.
    int Rows(const std::string& view) {
        return static_cast<int>(Find("Halvorn/Screens/" + view + "/Content").GetTransform().ChildCount());
    }
    std::string Text(const std::string& path) { return Find(path).GetComponent<engine::TextLabel>()->Text; }
    APIManager& Api() { return *APIManager::Instance(); }
    engine::Toggle& Tab(const std::string& name) {
        return *Find("Halvorn/Screens/" + name).GetComponent<engine::Toggle>();
    }
    int RequestCount(const std::string& operation) const {
        int count = 0;
        for (const auto& request : requests_) {
            count += request.first == operation ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> logLines_;
    engine::LogSink previousSink_;
    engine::testing::TemporaryDirectory directory_;
    // The transport, the client on top of it and the scoped installation of that client are
    // declared in the order they depend on each other.
    std::shared_ptr<engine::FakeHttpTransport> fake_ = std::make_shared<engine::FakeHttpTransport>();
    engine::HttpClient http_{fake_};
    engine::ScopedHttpClient useHttp_{http_};
    std::map<std::string, std::function<engine::FakeHttpReply(const engine::HttpRequest&)>> answers_;
    // Operation name and full body of each request, in order of arrival.
    std::vector<std::pair<std::string, std::string>> requests_;
    engine::HttpPollSystem poll_;
    // Declared last and so destroyed first, while the poll system, the HTTP client and the
    // scripted answers still exist.
    engine::Engine engine_;
};

}  // namespace Halvorn::testing
