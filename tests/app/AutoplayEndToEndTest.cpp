// The built `skyward` flies the last mission of each campaign with the autopilot, headless, in its own
// data directory: enemies are destroyed, pickups reach the mission tally, the main boss's fall wins,
// and the player's totals grow by exactly the kept share of what was collected.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/mission/MissionTally.h"
#include "tests/app/AutoplaySummary.h"
#include "tests/support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

// Runs the executable and returns its standard output; `status` gets the exit status.
std::string RunSkyward(const std::string& arguments, int& status, const std::string& environment = "") {
    return testsupport::RunShellCommand(environment + std::string(SKYWARD_EXECUTABLE) + " " + arguments,
                                        status);
}

// The key=value fields of the last summary line.
std::map<std::string, std::string> SummaryFields(const std::string& out) {
    const std::vector<app::testing::SummaryLine> lines = app::testing::SummaryLines(out);
    return lines.empty() ? app::testing::SummaryLine{} : lines.back();
}

using app::testing::Counts;

TEST(AutoplayEndToEnd, TheLastMissionOfEachCampaignIsWonByTheMainBossFall) {
    const fs::path root = fs::path(::testing::TempDir()) / ("skyward-autoplay-" + std::to_string(getpid()));
    for (int campaign = 0; campaign < 5; ++campaign) {
        SCOPED_TRACE("campaign " + std::to_string(campaign));
        const fs::path data = root / std::to_string(campaign);
        fs::remove_all(data);
        fs::create_directories(data);
        int status = -1;
        const std::string out = RunSkyward(
            "--headless --data-dir " + data.string() + " --autoplay " + std::to_string(campaign) + ":10",
            status);
        EXPECT_EQ(status, 0) << out;
        std::map<std::string, std::string> fields = SummaryFields(out);
        ASSERT_FALSE(fields.empty()) << "no summary line in:\n" << out;
        EXPECT_EQ(fields["campaign"], std::to_string(campaign));
        EXPECT_EQ(fields["outcome"], "win");
        EXPECT_EQ(fields["boss"], "main");
        EXPECT_GT(std::stoi(fields["destroyed"]), 0);
        const float distance = std::stof(fields["distance"]);
        EXPECT_GT(distance, 40.0f);
        const std::vector<int32_t> collected = Counts(fields["collected"]);
        const std::vector<int32_t> gained = Counts(fields["gained"]);
        ASSERT_EQ(collected.size(), 22u);
        ASSERT_EQ(gained.size(), 22u);
        int32_t pickups = 0;
        for (size_t k = 0; k < collected.size(); ++k) {
            pickups += collected[k];
            EXPECT_EQ(gained[k], game::KeptShare(collected[k], distance)) << "kind " << k;
        }
        EXPECT_GT(pickups, 0) << "pickups were collected into the tally";
    }
    fs::remove_all(root);
}

// With no marketplace reachable, what one run earns is still there in the next run: the totals of the
// second run's line are the two runs' gains added up.
TEST(AutoplayEndToEnd, TotalsEarnedOfflineCarryOverToTheNextRun) {
    const fs::path data = fs::path(::testing::TempDir()) / ("skyward-offline-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // A loopback port nothing listens on: no service answers.
    const std::string noServices =
        "SKYWARD_MARKETPLACE_ENDPOINT=http://127.0.0.1:9/graphql "
        "SKYWARD_CONNECTIVITY_PROBE_URL=http://127.0.0.1:9/ ";
    std::vector<int32_t> sum(22, 0);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int status = -1;
        const std::string out =
            RunSkyward("--headless --data-dir " + data.string() + " --autoplay 0:1", status, noServices);
        EXPECT_EQ(status, 0) << out;
        std::map<std::string, std::string> fields = SummaryFields(out);
        ASSERT_TRUE(fields.contains("totals")) << "no totals in:\n" << out;
        const std::vector<int32_t> gained = Counts(fields["gained"]);
        const std::vector<int32_t> totals = Counts(fields["totals"]);
        ASSERT_EQ(gained.size(), 22u);
        ASSERT_EQ(totals.size(), 22u);
        int32_t earned = 0;
        for (size_t k = 0; k < sum.size(); ++k) {
            sum[k] += gained[k];
            earned += gained[k];
        }
        EXPECT_GT(earned, 0) << "the mission kept some resources";
        EXPECT_EQ(totals, sum);
    }
    EXPECT_TRUE(fs::exists(data / "ResourceLedger.json"));
    fs::remove_all(data);
}

}  // namespace
