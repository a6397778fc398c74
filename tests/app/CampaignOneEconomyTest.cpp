// Campaign 1 flown in order by the built game's pilots, headless and without drawing, each in a fresh
// data directory: the stock pilot (the plane and levels it holds, spending in the hangar between
// missions) wins the first five missions, can buy the second plane after four to six missions and an
// upgrade about every second mission; a pilot who never moves loses from mission 3 on.
#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/AutoplaySummary.h"
#include "tests/support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using app::testing::Counts;
using app::testing::SummaryLine;

constexpr int kMissions = 10;

std::vector<SummaryLine> FlyCampaignOne(const std::string& pilot) {
    const fs::path data =
        fs::path(::testing::TempDir()) / ("skyward-economy-" + pilot + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::string missions;
    for (int m = 1; m <= kMissions; ++m) {
        missions += (m == 1 ? "0:" : ",0:") + std::to_string(m);
    }
    int status = -1;
    const std::string out =
        testsupport::RunShellCommand(std::string(SKYWARD_EXECUTABLE) + " --headless --data-dir " +
                                         data.string() + " --autoplay " + missions + " --pilot " + pilot,
                                     status);
    fs::remove_all(data);
    EXPECT_EQ(status, 0) << out;
    return app::testing::SummaryLines(out);
}

int LevelSum(const SummaryLine& line) {
    const std::vector<int32_t> levels = Counts(line.at("levels"));
    return std::accumulate(levels.begin(), levels.end(), 0);
}

TEST(CampaignOne, TheStockPilotBuysThePlaneAndUpgradesWithinTheEconomysBands) {
    const std::vector<SummaryLine> flown = FlyCampaignOne("stock");
    ASSERT_EQ(flown.size(), static_cast<size_t>(kMissions));
    for (int m = 1; m <= 5; ++m) {
        EXPECT_EQ(flown[static_cast<size_t>(m - 1)].at("outcome"), "win") << "mission " << m;
    }
    // Line m shows what was flown in mission m, after the spending that followed mission m - 1.
    int secondPlaneAfter = 0;
    std::vector<int> purchasesAfter;  // per mission: planes and upgrades bought after it
    for (size_t i = 1; i < flown.size(); ++i) {
        const bool newPlane = flown[i].at("plane") != flown[i - 1].at("plane");
        // Upgrades: the levels gained by the plane flown (a new plane starts from level 0).
        const int upgrades = LevelSum(flown[i]) - (newPlane ? 0 : LevelSum(flown[i - 1]));
        ASSERT_GE(upgrades, 0) << "levels never fall";
        if (newPlane && secondPlaneAfter == 0) {
            secondPlaneAfter = static_cast<int>(i);
        }
        purchasesAfter.push_back(upgrades + (newPlane ? 1 : 0));
    }
    EXPECT_GE(secondPlaneAfter, 4) << "the second plane is a goal of a few missions";
    EXPECT_LE(secondPlaneAfter, 6) << "the second plane is affordable after four to six missions";
    int upgrades = 0;
    int longestWait = 0;
    int wait = 0;
    for (size_t i = 0; i < purchasesAfter.size(); ++i) {
        const bool planeBought = static_cast<int>(i + 1) == secondPlaneAfter;
        upgrades += purchasesAfter[i] - (planeBought ? 1 : 0);
        wait = purchasesAfter[i] > 0 ? 0 : wait + 1;
        longestWait = std::max(longestWait, wait);
    }
    EXPECT_GE(upgrades, 3) << "about one upgrade every second mission over nine missions";
    EXPECT_LE(upgrades, 6) << "about one upgrade every second mission over nine missions";
    EXPECT_LE(longestWait, 3) << "never more than three missions without something to buy";
}

TEST(CampaignOne, APilotWhoNeverMovesLosesFromMissionThreeOn) {
    const std::vector<SummaryLine> flown = FlyCampaignOne("idle");
    ASSERT_EQ(flown.size(), static_cast<size_t>(kMissions));
    for (int m = 3; m <= kMissions; ++m) {
        const SummaryLine& line = flown[static_cast<size_t>(m - 1)];
        EXPECT_EQ(line.at("outcome"), "loss") << "mission " << m;
        // The Sparrow at level 0 has 100 health: a lost plane took at least that much.
        EXPECT_GE(std::stoi(line.at("damage")), 100) << "mission " << m;
    }
}

}  // namespace
