// The drop table: the rounding of a normal enemy's limit, the count ranges by campaign, mission and
// enemy kind, and the kinds each drop draws from.
#include "game/screens/DropTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Draws that always give the lowest or the highest value, to read off a range's ends.
int32_t Lowest(int32_t low, int32_t) {
    return low;
}
int32_t Highest(int32_t, int32_t high) {
    // The upper bound is exclusive, as in a draw over list indices: a call with 2 and 5 gives 4 at
    // most.
    return high - 1;
}

TEST(DropTable, NormalLimitRoundsHalvesToEven) {
    struct Case {
        int32_t campaign, mission, limit;
    };
    // The same limits return as the top of the normal enemy's count range: campaign 0, mission 6
    // has limit 4 here and the range 2 to 4 in the next test.
    const Case cases[] = {{0, 6, 4}, {1, 2, 6}, {1, 4, 6}, {2, 6, 10}, {0, 1, 3}, {2, 10, 13}, {0, 10, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalDropLimit(c.campaign, c.mission), c.limit) << c.campaign << "/" << c.mission;
    }
}

TEST(DropTable, CountRangesByCampaignMissionAndKind) {
    struct Case {
        int32_t campaign, mission;
        PlaneTypes type;
        int32_t fewest, most;
    };
    // Boss kinds in campaigns 3 and 4 start at 5; the other rows start at 2.
    const Case cases[] = {
        {0, 6, PlaneTypes::NormalPlane, 2, 4}, {1, 2, PlaneTypes::NormalPlane, 2, 6},
        {0, 1, PlaneTypes::MiniBoss, 2, 9},    {1, 1, PlaneTypes::MiniBoss, 2, 15},
        {2, 1, PlaneTypes::MiniBoss, 2, 21},   {0, 1, PlaneTypes::MainBoss, 2, 15},
        {2, 10, PlaneTypes::MainBoss, 2, 35},  {3, 4, PlaneTypes::NormalPlane, 2, 5},
        {4, 10, PlaneTypes::MainBoss, 5, 17},  {3, 1, PlaneTypes::MiniBoss, 5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.mission));
        EXPECT_EQ(DropCount(c.campaign, c.mission, c.type, &Lowest), c.fewest);
        EXPECT_EQ(DropCount(c.campaign, c.mission, c.type, &Highest), c.most);
    }
    // Highest is used because a range that wrongly applied to this kind would then show as a count
    // above 0.
    EXPECT_EQ(DropCount(0, 1, static_cast<PlaneTypes>(7), &Highest), 0) << "an unknown kind drops nothing";
}

TEST(DropTable, KindsComeFromTheCampaignListTheBossKindsOrTheLastFour) {
    const std::vector<int32_t> jungle = {4, 9, 11};
    // The listed kinds differ from their indices, which tells the two apart: Lowest picks index 0
    // and gives 4, Highest picks index 2 and gives 11. The 18 bounds the boss kinds, 0 to 17, and
    // is where the last four begin.
    const DropLists lists{jungle, 18};
    EXPECT_EQ(DropKind(0, PlaneTypes::NormalPlane, lists, &Lowest), 4);
    EXPECT_EQ(DropKind(0, PlaneTypes::NormalPlane, lists, &Highest), 11);
    EXPECT_EQ(DropKind(2, PlaneTypes::MiniBoss, lists, &Highest), 17);
    EXPECT_EQ(DropKind(1, PlaneTypes::MainBoss, lists, &Lowest), 0);
    // In campaigns 3 and 4 the enemy's type makes no difference: both draw from 18 to 21, and the
    // campaign list is not used.
    for (PlaneTypes type : {PlaneTypes::NormalPlane, PlaneTypes::MainBoss}) {
        EXPECT_EQ(DropKind(3, type, lists, &Lowest), 18);
        EXPECT_EQ(DropKind(4, type, lists, &Highest), 21);
    }
    // Without the -1, the lowest draw would ask for element 0 of a list that has none.
    EXPECT_EQ(DropKind(0, PlaneTypes::NormalPlane, DropLists{}, &Lowest), -1)
        << "empty list: nothing to draw";
}

}  // namespace
}  // namespace game
