// The built game, a player's way: fly with no marketplace reachable, start the game again and buy a
// plane with what was earned, then sign in to the real marketplace service: the player's inventory
// there holds exactly the counts the game shows.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/GameManager.h"
#include "tests/e2e/MarketplaceService.h"
#include "tests/e2e/ServicesRequired.h"
#include "tests/support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using Counts = std::vector<int32_t>;

constexpr size_t kWood = 4;
// Nothing listens here: the marketplace, reward and ad endpoints are out of reach.
constexpr const char* kNoServices =
    "SKYWARD_MARKETPLACE_ENDPOINT=http://127.0.0.1:9/graphql "
    "SKYWARD_CONNECTIVITY_PROBE_URL=http://127.0.0.1:9/ "
    "SKYWARD_REWARDS_ENDPOINT=http://127.0.0.1:9/reward SKYWARD_ADS_ENDPOINT=http://127.0.0.1:9 ";

std::string Shell(const std::string& command, int& status) {
    return testsupport::RunShellCommand(command, status);
}

Counts Parse(const std::string& text) {
    Counts counts;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        counts.push_back(std::stoi(item));
    }
    return counts;
}

// The totals of the last autoplay summary line.
Counts LastTotals(const std::string& out) {
    Counts totals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" totals=");
        if (line.rfind("autoplay ", 0) == 0 && at != std::string::npos) {
            totals = Parse(line.substr(at + 8, line.find(' ', at + 1) - at - 8));
        }
    }
    return totals;
}

// "script: PATH = TEXT" lines.
std::map<std::string, std::string> Printed(const std::string& out) {
    std::map<std::string, std::string> printed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find(" = ");
        if (line.rfind("script: ", 0) == 0 && equals != std::string::npos) {
            printed[line.substr(8, equals - 8)] = line.substr(equals + 3);
        }
    }
    return printed;
}

std::string D3(int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", count);
    return text;
}

// The price of the second plane in the shipped catalogue, and the kinds it is paid in.
Counts KestrelPrice() {
    const nlohmann::json catalogue = nlohmann::json::parse(
        std::ifstream(std::string(SKYWARD_SOURCE_DIR) + "/content/catalogue/Planes.json"), nullptr, false);
    Counts price(game::kResourceKindCount, 0);
    const nlohmann::json& buy = catalogue["Plane"][1]["Upgrade"]["PlaneUpgradeType"]["PlaneBuy"];
    for (size_t k = 0; k < price.size(); ++k) {
        price[k] = buy.value(std::string(game::kResourceKindNames[k]), 0);
    }
    return price;
}

std::vector<size_t> PriceKinds() {
    std::vector<size_t> kinds;
    const Counts price = KestrelPrice();
    for (size_t k = 0; k < price.size(); ++k) {
        if (price[k] > 0) {
            kinds.push_back(k);
        }
    }
    return kinds;
}

// Taps the bottom bar's Resources button, waits for the screen and prints three of its counts.
std::string ResourcesScript() {
    std::string script = "tap:UI/BottomBar/Button2;wait:20000:shown:UI/Resources";
    for (size_t kind : PriceKinds()) {
        script += ";print:UI/Resources/Row" + std::to_string(kind) + "/Count";
    }
    return script;
}

// The marketplace's screens are in front at start; closing them shows the game's home screen (the
// scene offers no way there without signing in).
const std::string kToHome = "frames:5;call:UIManager.CloseAuctionHouse;wait:shown:UI/Home;";

void ExpectShown(const std::string& out, const Counts& totals) {
    const std::map<std::string, std::string> printed = Printed(out);
    for (size_t kind : PriceKinds()) {
        const std::string path = "UI/Resources/Row" + std::to_string(kind) + "/Count";
        ASSERT_TRUE(printed.contains(path)) << out;
        EXPECT_EQ(printed.at(path), D3(totals[kind])) << path;
    }
}

TEST(OfflineJourney, EarnedOfflineSpentInTheHangarAndHeldByTheMarketplaceAfterSignIn) {
    std::string problem;
    auto service = e2e::MarketplaceService::Start(SKYWARD_SOURCE_DIR, problem);
    if (!service) {
        SKIP_OR_FAIL_WITHOUT_SERVICES() << "the marketplace service is not available: " << problem;
    }
    const fs::path data = fs::path(::testing::TempDir()) / ("skyward-journey-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string game = std::string(SKYWARD_EXECUTABLE) + " --headless --data-dir " + data.string();

    // 1. Every mission flown with no marketplace reachable.
    std::string missions;
    for (int campaign = 0; campaign < 5; ++campaign) {
        for (int mission = 1; mission <= 10; ++mission) {
            missions +=
                (missions.empty() ? "" : ",") + std::to_string(campaign) + ":" + std::to_string(mission);
        }
    }
    int status = -1;
    const std::string flown = Shell(kNoServices + game + " --autoplay " + missions, status);
    ASSERT_EQ(status, 0) << flown;
    const Counts earned = LastTotals(flown);
    ASSERT_EQ(earned.size(), 22u) << flown;

    // 2. The game started again, still offline: the totals are there, and they buy the Kestrel
    //    (its price in the shipped catalogue).
    Counts afterPurchase = earned;
    const Counts price = KestrelPrice();
    ASSERT_FALSE(PriceKinds().empty());
    for (size_t k = 0; k < price.size(); ++k) {
        afterPurchase[k] -= price[k];
        ASSERT_GE(afterPurchase[k], 0) << "the missions must have earned the price, kind " << k;
    }
    const std::string bought =
        Shell(kNoServices + game + " --script \"" + kToHome + ResourcesScript() +
                  ";tap:UI/BottomBar/Button0;wait:shown:UI/Hangar;tap:UI/Hangar/List/Entry1/State;"
                  "wait:shown:UI/PlaneDetails;" +
                  ResourcesScript() + ";quit\"",
              status);
    ASSERT_EQ(status, 0) << bought;
    // The first print of the Wood count shows the earnings after the restart; the later prints (which
    // the map keeps) the counts after the purchase.
    const std::string woodPrint = "script: UI/Resources/Row4/Count = ";
    const size_t firstWood = bought.find(woodPrint);
    ASSERT_NE(firstWood, std::string::npos) << bought;
    EXPECT_EQ(bought.substr(firstWood + woodPrint.size(), 3), D3(earned[kWood]))
        << "the offline earnings after a restart";
    ExpectShown(bought, afterPurchase);
    const nlohmann::json catalogue =
        nlohmann::json::parse(std::ifstream(data / "ShopData.json"), nullptr, false);
    ASSERT_TRUE(catalogue.is_object());
    EXPECT_TRUE(catalogue["Plane"][1]["isPlaneBuy"].get<bool>()) << "the Kestrel is bought";

    // 3. Signed in with a new account: the marketplace inventory receives the counts.
    const auto player = service->Player("journey", 0, problem);
    ASSERT_TRUE(player) << problem;
    const fs::path tokenFile = data / "token";
    std::ofstream(tokenFile) << player->token << "\n";
    ::chmod(tokenFile.c_str(), 0600);
    const std::string endpoint = "SKYWARD_MARKETPLACE_ENDPOINT=" + service->BaseUrl() + "/graphql " +
                                 "SKYWARD_CONNECTIVITY_PROBE_URL=" + service->BaseUrl() + "/health " +
                                 "SKYWARD_MARKETPLACE_GAME_ID=" + player->gameId + " ";
    const std::string signedIn = Shell(endpoint + game + " --access-token-file " + tokenFile.string() +
                                           " --script \"wait:200000:log:accepted the totals;" + kToHome +
                                           ResourcesScript() + ";quit\"",
                                       status);
    ASSERT_EQ(status, 0) << signedIn;
    ExpectShown(signedIn, afterPurchase);

    // The service's own answer, read directly.
    const std::string query = nlohmann::json{
        {"query",
         "{ getMyInventorybyGame(gameId: \"" + player->gameId +
             "\", limit: 50) { inventory { itemCount gameItem "
             "{ itemId } } } }"}}.dump();
    std::ofstream(data / "query.json") << query;
    const std::string answer =
        Shell("curl -s -X POST -H 'Content-Type: application/json' -H 'Authorization: " + player->token +
                  "' --data @" + (data / "query.json").string() + " " + service->BaseUrl() + "/graphql",
              status);
    ASSERT_EQ(status, 0);
    const nlohmann::json inventory = nlohmann::json::parse(answer, nullptr, false);
    ASSERT_TRUE(inventory.is_object()) << answer;
    Counts held(22, 0);
    for (const auto& entry : inventory["data"]["getMyInventorybyGame"]["inventory"]) {
        const std::string id = entry["gameItem"]["itemId"].get<std::string>();
        for (size_t kind = 0; kind < held.size(); ++kind) {
            if (GameManager::ResourceItemIDs[kind] == id) {
                held[kind] = entry["itemCount"].get<int32_t>();
            }
        }
    }
    EXPECT_EQ(held, afterPurchase) << answer;

    const nlohmann::json ledger =
        nlohmann::json::parse(std::ifstream(data / "ResourceLedger.json"), nullptr, false);
    ASSERT_TRUE(ledger.is_object());
    const std::string owner = ledger["owner"].get<std::string>();
    EXPECT_EQ(owner, player->userId) << "the offline play joined the first account signed into";
    EXPECT_EQ(ledger["players"][owner]["unaccepted"], nlohmann::json(Counts(22, 0))) << "all accepted";
    EXPECT_FALSE(ledger["players"][owner].contains("pushed")) << "no push waits for its answer";
    fs::remove_all(data);
}

}  // namespace
