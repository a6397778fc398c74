// Drop counts and kinds.
#include "game/screens/DropTable.h"

#include <cmath>

namespace game {
namespace {

// Works out how many pickups a destroyed enemy leaves and picks each one's kind. Both steps split
// at the first late campaign and take their randomness from the caller's draw function, whose
// upper bound is exclusive.
constexpr int32_t kFirstLateKind = 18;
constexpr int32_t kKindCount = 22;
constexpr int32_t kFirstLateCampaign = 3;

int32_t CampaignFactor(int32_t campaign) {
    // Gives 3, 5 and 7 for campaigns 0, 1 and 2.
    return 2 * campaign + 3;
}

}  // namespace

int32_t NormalDropLimit(int32_t campaign, int32_t mission) {
    const float limit =
        (static_cast<float>(mission - 1) / 10.0f + 1.0f) * static_cast<float>(CampaignFactor(campaign));
    // Campaign 0, mission 6 gives 1.5 x 3 = 4.5, which rounds to 4; campaign 1 gives 7.5, which
    // rounds to 8.
    return static_cast<int32_t>(std::nearbyintf(limit));  // the default rounding mode sends halves to even
}

int32_t DropCount(int32_t campaign, int32_t mission, PlaneTypes type, DrawInteger draw) {
    if (campaign >= kFirstLateCampaign) {
        switch (type) {
            case PlaneTypes::NormalPlane:
                // Mission 1 always gives 2, mission 10 from 2 to 11.
                return draw(2, mission + 2);
            case PlaneTypes::MiniBoss:
            case PlaneTypes::MainBoss:
                return draw(5, mission + 8);
        }
        return 0;
    }
    switch (type) {
        case PlaneTypes::NormalPlane:
            return draw(2, NormalDropLimit(campaign, mission) + 1);
        case PlaneTypes::MiniBoss:
            return draw(2, CampaignFactor(campaign) * 3 + 1);
        // In campaign 2 this draws from 2 to 35.
        case PlaneTypes::MainBoss:
            return draw(2, CampaignFactor(campaign) * 5 + 1);
    }
    return 0;
}

int32_t DropKind(int32_t campaign, PlaneTypes type, const DropLists& lists, DrawInteger draw) {
    if (campaign >= kFirstLateCampaign) {
        return draw(kFirstLateKind, kKindCount);
    }
    if (type == PlaneTypes::NormalPlane) {
        // An empty list would leave the draw no value to return and no element to index.
        if (lists.campaignKinds.empty()) {
            return -1;
        }
        return lists
            .campaignKinds[static_cast<size_t>(draw(0, static_cast<int32_t>(lists.campaignKinds.size())))];
    }
    return lists.bossKindCount > 0 ? draw(0, lists.bossKindCount) : -1;
}

}  // namespace game
