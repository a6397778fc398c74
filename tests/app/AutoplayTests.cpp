// The --autoplay mission list ("all", campaign:mission pairs) and the --pilot names, with one message for
// each kind of mistake.
#include <optional>

#include <gtest/gtest.h>

#include "app/Autopilot.h"

namespace app {
namespace {

// Checks ParseAutoplay and ParsePilot, which each return a variant of the parsed value or an
// AutoplayError. Good input is compared field by field and in order. For bad input only the
// option's name is looked for in the message, so the rest of the wording can change freely.
TEST(AutoplayList, AllIsEveryMissionInOrder) {
    const auto parsed = ParseAutoplay("all");
    const auto& missions = std::get<std::vector<AutoplayMission>>(parsed);
    ASSERT_EQ(missions.size(), 50u);
    for (size_t i = 0; i < missions.size(); ++i) {
        // Campaigns count from 0 and missions from 1, ten to a campaign: index 37 is campaign 3,
        // mission 8.
        EXPECT_EQ(missions[i].campaign, static_cast<int32_t>(i / 10));
        EXPECT_EQ(missions[i].mission, static_cast<int32_t>(i % 10 + 1));
    }
}

TEST(AutoplayPilot, NamesAreReadAndMistakesRefused) {
    const struct {
        const char* text;
        // An empty optional marks a name that must be refused; matching is exact, so "Idle" and
        // "max" fail.
        std::optional<Pilot> pilot;
    } cases[] = {{"idle", Pilot::Idle},   {"stock", Pilot::Stock}, {"saver", Pilot::Saver},
                 {"maxed", Pilot::Maxed}, {"", std::nullopt},      {"Idle", std::nullopt},
                 {"max", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParsePilot(c.text);
        if (c.pilot) {
            ASSERT_TRUE(std::holds_alternative<Pilot>(parsed));
            EXPECT_EQ(std::get<Pilot>(parsed), *c.pilot);
            // PilotName must give back the same text that ParsePilot accepts.
            EXPECT_EQ(PilotName(*c.pilot), c.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<AutoplayError>(parsed));
            EXPECT_NE(std::get<AutoplayError>(parsed).message.find("--pilot"), std::string::npos);
        }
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
    // "5:1", "0:0" and "0:11" sit just outside the accepted ranges, campaigns 0 to 4 and missions
    // 1 to 10.
    for (const char* bad : {"", "5:1", "0:0", "0:11", "1", "1:", ":3", "a:b", "1:2,", "1:2x", "-1:3"}) {
        SCOPED_TRACE(bad);
        const auto parsed = ParseAutoplay(bad);
        ASSERT_TRUE(std::holds_alternative<AutoplayError>(parsed));
        EXPECT_NE(std::get<AutoplayError>(parsed).message.find("--autoplay"), std::string::npos);
    }
}

}  // namespace
}  // namespace app
