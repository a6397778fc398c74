// The --autoplay mission list: "all", campaign:mission pairs, and one message for each kind of mistake.
#include <gtest/gtest.h>

#include "app/Autopilot.h"

namespace app {
namespace {

TEST(AutoplayList, AllIsTheLastMissionOfEveryCampaign) {
    const auto parsed = ParseAutoplay("all");
    const auto& missions = std::get<std::vector<AutoplayMission>>(parsed);
    ASSERT_EQ(missions.size(), 5u);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(missions[static_cast<size_t>(c)].campaign, c);
        EXPECT_EQ(missions[static_cast<size_t>(c)].mission, 10);
    }
}

TEST(AutoplayList, PairsAreReadInOrder) {
    const auto parsed = ParseAutoplay("3:2,0:10,4:1");
    const auto& missions = std::get<std::vector<AutoplayMission>>(parsed);
    ASSERT_EQ(missions.size(), 3u);
    EXPECT_EQ(missions[0].campaign, 3);
    EXPECT_EQ(missions[0].mission, 2);
    EXPECT_EQ(missions[2].campaign, 4);
    EXPECT_EQ(missions[2].mission, 1);
}

TEST(AutoplayList, MistakesAreRefused) {
    for (const char* bad : {"", "5:1", "0:0", "0:11", "1", "1:", ":3", "a:b", "1:2,", "1:2x", "-1:3"}) {
        SCOPED_TRACE(bad);
        const auto parsed = ParseAutoplay(bad);
        ASSERT_TRUE(std::holds_alternative<AutoplayError>(parsed));
        EXPECT_NE(std::get<AutoplayError>(parsed).message.find("--autoplay"), std::string::npos);
    }
}

}  // namespace
}  // namespace app
