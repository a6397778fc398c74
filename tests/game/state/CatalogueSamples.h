// Small catalogues for the tests, and the authored one from content/catalogue/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/state/AuthoredCatalogue.h"
#include "game/state/PlaneCatalogue.h"

namespace game::testing {

// `planes` planes with two price steps per statistic; `seed` varies names, levels and prices.
inline AllPlane SampleCatalogue(int planes, int seed = 0) {
    AllPlane catalogue;
    for (int i = 0; i < planes; ++i) {
        Planes plane;
        // Each price table below gets two entries, so a level may run from 0 to 2; for seeds from
        // zero up, seed % 3 stays within that.
        plane.LevelNo = seed % 3;
        plane.PlaneName = "Plane " + std::to_string(i) + "/" + std::to_string(seed);
        // The quotes and the multi-byte UTF-8 character bring string escaping into every JSON
        // round trip made with a sample.
        plane.PlaneDesc = "Desc \"quoted\" \xE2\x9C\x88";
        // Ownership alternates: seed 0 owns planes 0, 2, 4 and seed 1 owns 1, 3, 5.
        plane.isPlaneBuy = (i + seed) % 2 == 0;
        plane.PlaneFirePowerLevel = seed % 3;
        plane.PlaneBombRateLevel = 1;
        plane.PlaneFirePowerLowValue = 10.5f + static_cast<float>(i);
        plane.PlaneFireRateLowValue = 0.45f;
        plane.PlaneFireRateHighValue = 0.2f;
        plane.PlaneFirePositionsHighValue = 3;
        // A third has no short decimal form, so a writer that drops digits fails an exact
        // comparison after decoding.
        plane.PlaneBombDamageHighValue = 1.0f / 3.0f;
        UpgradeType& prices = plane.Upgrade.PlaneUpgradeType;
        prices.PlaneBuy.Wood = 20 * i + seed;
        prices.PlaneBuy.Aluminium = seed;
        for (auto* table :
             {&prices.PlaneFirePowerUpgrade, &prices.PlaneFireRateUpgrade, &prices.PlaneFirePositionsUpgrade,
              &prices.PlaneDefenceUpgrade, &prices.PlaneBombRateUpgrade, &prices.PlaneBombDamageUpgrade}) {
            table->resize(2);
            (*table)[1].Iron = 3 + seed;
        }
        catalogue.Plane.push_back(plane);
    }
    return catalogue;
}

inline AllPlane AuthoredCatalogue() {
    engine::IoResult<AllPlane> catalogue =
        LoadAuthoredCatalogue(std::string(SKYWARD_CONTENT_DIR) + "/catalogue/Planes.json");
    // ASSERT_TRUE needs a function returning void, hence EXPECT_TRUE here; after a failed load the
    // caller gets an empty catalogue and must check its size before indexing.
    EXPECT_TRUE(catalogue.Ok()) << catalogue.Error();
    return catalogue.Ok() ? catalogue.Value() : AllPlane{};
}

}  // namespace game::testing
