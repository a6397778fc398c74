// End-of-mission accounting: shares kept by distance flown, rounding, clamping, the result plan and the
// progress measurement.
#include <gtest/gtest.h>

#include <vector>

#include "game/mission/MissionEnd.h"
#include "game/mission/MissionProgress.h"
#include "game/mission/MissionTally.h"

namespace game {
namespace {

// The expected values fit kept = collected * (percentage - 40) / 100, rounded to the nearest whole
// number with halves going to the even one, then held between 0 and collected. At 95 % a tally of
// 5 gives 5 * 0.55 = 2.75, so 3; at 240 % a tally of 10 would give 20 and is cut back to 10. The
// last case needs arithmetic wider than int32_t, since 2000000000 * 60 does not fit.
TEST(MissionTally, KeptShareFollowsDistanceWithHalvesToEven) {
    struct Case {
        float percentage;
        int32_t collected;
        int32_t kept;
    };
    const Case cases[] = {
        {90, 10, 5},   // half of 10
        {100, 7, 4},   // 4.2
        {95, 5, 3},    // 2.75
        {90, 5, 2},    // 2.5 goes to the even neighbour
        {90, 7, 4},    // 3.5 goes to the even neighbour
        {100, 0, 0},   // nothing collected
        {40, 10, 0},   // exactly 40 % keeps nothing
        {30, 10, 0},   // -1 is clamped to 0
        {0, 1000, 0},  // -400 is clamped to 0
        {100, 1234, 740},
        {100.5f, 10, 6},  // an overshooting last step: 6.05
        {240, 10, 10},    // never more than was collected
        {100, 2000000000, 1200000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeptShare(c.collected, c.percentage), c.kept) << c.percentage << " % of " << c.collected;
    }
}

// ShareOutTally overwrites the tally with the kept share, writes the rest to the repair list and
// returns how many kinds kept something: Wood and Iron here, hence 2. Kept and repair add up to
// the old count, so Iron's 3 splits into 2 and 1.
TEST(MissionTally, ShareOutReplacesTheTallyAndFillsTheRepairShare) {
    std::vector<int32_t> tally(22, 0);
    tally[4] = 10;  // Wood
    tally[9] = 3;   // Iron
    tally[21] = 1;
    // The -99 filling shows that slots of kinds with nothing collected are written too: repair[0]
    // must come back as 0.
    std::vector<int32_t> repair(22, -99);
    EXPECT_EQ(ShareOutTally(tally, repair, 90), 2);
    EXPECT_EQ(tally[4], 5);
    EXPECT_EQ(repair[4], 5);
    EXPECT_EQ(tally[9], 2);  // 1.5 -> 2
    EXPECT_EQ(repair[9], 1);
    EXPECT_EQ(tally[21], 0);  // 0.5 -> 0
    EXPECT_EQ(repair[21], 1);
    EXPECT_EQ(tally[0], 0);
    EXPECT_EQ(repair[0], 0);
}

TEST(MissionTally, ShortFlightKeepsNothingAndLosesEverything) {
    std::vector<int32_t> tally(22, 0);
    tally[4] = 10;
    std::vector<int32_t> repair(22, 0);
    EXPECT_EQ(ShareOutTally(tally, repair, 30), 0);
    EXPECT_EQ(tally[4], 0);
    EXPECT_EQ(repair[4], 10);
}

// The minus sign does not count towards the three digits, so -5 becomes "-005". The smallest
// int32_t is included because its negation does not fit the type.
TEST(MissionTally, LabelsPadToThreeDigits) {
    struct Case {
        int32_t count;
        const char* text;
    };
    const Case cases[] = {{0, "000"},   {5, "005"},     {7, "007"},   {42, "042"},
                          {999, "999"}, {1234, "1234"}, {-5, "-005"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatD3(c.count), c.text);
    }
}

// The status must match exactly, including case and trailing spaces; an unknown one gives panel -1
// and no action. The number of kept kinds matters for "Lose" alone, where 0 selects panel 8
// without a repair.
TEST(MissionEnd, PlanFollowsStatusAndKeptKinds) {
    struct Case {
        const char* status;
        int keptKinds;
        int panel;
        const char* sound;
        bool add;
        bool repair;
    };
    const Case cases[] = {
        {"Win", 3, 6, "GameWinClicked", true, false},
        {"Win", 0, 6, "GameWinClicked", true, false},
        {"Lose", 1, 7, "GameOverClicked", true, true},
        {"Lose", 0, 8, "", false, false},
        {"lose", 1, -1, "", false, false},
        {"", 0, -1, "", false, false},
        {"Win ", 2, -1, "", false, false},
    };
    for (const Case& c : cases) {
        const MissionEndPlan plan = PlanMissionEnd(c.status, c.keptKinds);
        SCOPED_TRACE(std::string(c.status) + " with " + std::to_string(c.keptKinds));
        EXPECT_EQ(plan.panel, c.panel);
        EXPECT_EQ(plan.sound, c.sound);
        EXPECT_EQ(plan.addKeptShares, c.add);
        EXPECT_EQ(plan.startRepair, c.repair);
        EXPECT_EQ(plan.fillWinLabels, c.panel == 6);
        EXPECT_EQ(plan.fillLoseLabels, c.panel == 7);
    }
}

// Percentage is (down - y) / (down - upper) * 100: limits 0 and -3000 with y at -2700 give 90. It
// is not capped, so overshooting reads 100.4, and equal limits give 0 instead of a division by
// zero.
TEST(MissionProgress, MeasuresTheScrolledFraction) {
    struct Case {
        float down;
        float upper;
        float y;
        float percentage;
    };
    const Case cases[] = {{50, 0, 50, 0},         {50, 0, 25, 50},       {50, 0, 0, 100},
                          {50, 0, -0.2f, 100.4f}, {0, -3000, -2700, 90}, {10, 10, 5, 0}};
    for (const Case& c : cases) {
        const MissionProgress progress = MeasureMissionProgress(c.down, c.upper, c.y);
        EXPECT_NEAR(progress.Percentage, c.percentage, 1e-4f) << c.down << " " << c.upper << " " << c.y;
        EXPECT_NEAR(progress.LevelCompleteAmount, c.percentage / 100, 1e-6f);
        // The distance stays a plain difference even when the limits are equal: 10 - 5 = 5 in the
        // last case.
        EXPECT_EQ(progress.travelDistance, c.down - c.y);
    }
}

}  // namespace
}  // namespace game
