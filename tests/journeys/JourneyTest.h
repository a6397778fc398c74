// JourneyTest: the fixture of the journeys. The marketplace and the user pool are started once for a
// test program; each test gets a fresh folder for its games' data directories. Skipped when node cannot
// start the services, failed instead where the services are required (make test).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ServicesPerSuite.h"
#include "tests/journeys/Journey.h"

namespace journeys {

namespace fs = std::filesystem;

inline const std::string kSignIn = "Halvorn/Screens/SignIn/";
inline const std::string kSignUp = "Halvorn/Screens/SignUp/";
inline const std::string kPassword = "Skyward1Salvage";
inline const std::string kScreens = "Halvorn/Screens/";
inline const std::string kTabbed = kScreens + "Tabbed/";
inline const std::string kSellForm = kTabbed + "SellItemPanel/";
inline const std::string kSellRow = kTabbed + "SellTab/Selected/SellList/Content/HalvornTabSellRow/";
inline const std::string kAuctionRow =
    kTabbed + "AuctionsTab/Selected/AuctionsList/Content/HalvornTabAuctionRow/";

// The open sell form filled in with per-unit prices, then left by tapping the quantity again so the
// last field settles.
inline std::string FillSellForm(const std::string& quantity, const std::string& buyout,
                                const std::string& bid) {
    return Fill(kSellForm + "Quantity", quantity) + "\n" + Fill(kSellForm + "BuyoutItem", buyout) + "\n" +
           Fill(kSellForm + "BidItem", bid) + "\ntap:" + kSellForm + "Quantity";
}

class Journey : public e2e::ServicesPerSuite<Services> {
  protected:
    void SetUp() override {
        ServicesPerSuite::SetUp();
        if (Missing()) {
            return;
        }
        root_ = fs::temp_directory_path() / ("skyward-journey-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Email(const std::string& who) const {
        return who + "-" + std::to_string(getpid()) + "@example.com";
    }
    // A confirmed account made outside the game, as if the player had signed up before.
    void MakeAccount(const std::string& email) {
        ASSERT_TRUE(services_->Pool({"account", services_->PoolUrl(), email, kPassword}).has_value());
    }
    GameRun PlayGame(const std::string& journey, const std::string& data, const std::vector<Step>& steps,
                     const std::function<bool(const std::string&)>& harness = {}) {
        GameRun run = Play(*services_, journey, root_ / data, steps, harness);
        EXPECT_EQ(run.status, 0) << run.problem;
        return run;
    }
    static std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    }

    fs::path root_;
};

}  // namespace journeys
