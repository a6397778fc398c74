// The plane catalogue: the authored content, the JSON layout and the checks on decoded catalogues.
#include "game/state/PlaneCatalogue.h"

#include <gtest/gtest.h>

#include "engine/storage/TextFile.h"
#include "game/state/PlaneStatistic.h"
#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/state/CatalogueSamples.h"

namespace game {
namespace {

using testing::AuthoredCatalogue;
using testing::SampleCatalogue;

// Checks the authored catalogue as game data, then the JSON form that catalogues are written in
// and read from. Samples go through ToJsonText and back through DecodeCatalogue, which parses the
// text and also applies the rules on price tables and levels. The rejection cases each damage a
// fresh valid sample in one place, so the error text can be compared exactly. The last test goes
// through LoadAuthoredCatalogue, whose errors must also name the file.
TEST(PlaneCatalogue, AuthoredCatalogueIsPlayable) {
    const AllPlane catalogue = AuthoredCatalogue();
    // This has to stop the test: a failed load yields an empty catalogue, and the next line
    // indexes plane 0.
    ASSERT_EQ(catalogue.Plane.size(), 6u);
    EXPECT_EQ(catalogue.Plane[0].Upgrade.PlaneUpgradeType.PlaneBuy.ToArray(), ResourceVector{})
        << "the first plane is given away at the first start, so it must cost nothing";
    for (size_t i = 0; i < catalogue.Plane.size(); ++i) {
        const Planes& plane = catalogue.Plane[i];
        SCOPED_TRACE(plane.PlaneName);
        EXPECT_FALSE(plane.PlaneName.empty());
        EXPECT_FALSE(plane.PlaneDesc.empty());
        // The authored file carries no progress: no plane is owned and, as checked below, every
        // statistic stands at level 0.
        EXPECT_FALSE(plane.isPlaneBuy);
        for (const PlaneStatistic statistic : kPlaneStatistics) {
            EXPECT_EQ(StatisticLevel(plane, statistic), 0);
            const float low = StatisticLowValue(plane, statistic);
            const float high = StatisticHighValue(plane, statistic);
            EXPECT_GT(low, 0);
            // A pause gets better as it gets shorter, so its high value, the one reached at the
            // last level, must be below its low value.
            EXPECT_TRUE(IsPauseStatistic(statistic) ? high < low : high > low) << "an upgrade must help";
            for (const PlaneResourcesName& step : StatisticPriceTable(plane, statistic)) {
                EXPECT_NE(step.ToArray(), ResourceVector{}) << "no upgrade is free";
            }
        }
        // Plane 0 is skipped because it is free and has no predecessor; i - 1 would wrap around on
        // an unsigned index.
        if (i > 0) {
            EXPECT_NE(plane.Upgrade.PlaneUpgradeType.PlaneBuy.ToArray(), ResourceVector{});
            EXPECT_GT(plane.PlaneFirePowerHighValue, catalogue.Plane[i - 1].PlaneFirePowerHighValue)
                << "later planes are stronger";
        }
    }
}

TEST(PlaneCatalogue, WritesTheDocumentedTreeInDeclarationOrder) {
    const std::string text = engine::ToJsonText(SampleCatalogue(1));
    const char* inOrder[] = {R"({"Plane":[{"LevelNo":)",
                             R"("PlaneName":)",
                             R"("PlaneDesc":)",
                             R"("isPlaneBuy":)",
                             R"("PlaneFirePowerLevel":)",
                             R"("PlaneBombDamageLevel":)",
                             R"("PlaneFirePowerLowValue":)",
                             R"("PlaneBombDamageLowValue":)",
                             R"("PlaneFirePowerHighValue":)",
                             R"("PlaneBombDamageHighValue":)",
                             R"("Upgrade":{"PlaneUpgradeType":{"PlaneBuy":{"PlaneEngine":)",
                             R"("Aluminium":)",
                             R"("PlaneFirePowerUpgrade":[{)",
                             R"("PlaneFireRateUpgrade":)",
                             R"("PlaneFirePositionsUpgrade":)",
                             R"("PlaneDefenceUpgrade":)",
                             R"("PlaneBombRateUpgrade":)",
                             R"("PlaneBombDamageUpgrade":)"};
    size_t position = 0;
    for (const char* part : inOrder) {
        // Each search starts at the previous match, so a part that occurs only earlier in the text
        // counts as missing. Fields that are not listed may stand in between; only the relative
        // order is fixed.
        const size_t found = text.find(part, position);
        ASSERT_NE(found, std::string::npos) << part << " after " << position << " in " << text;
        position = found;
    }
    // The sample's names and descriptions contain neither a line break nor a colon followed by a
    // space, so a hit could only come from the layout.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    // 0.45f widened to double prints as 0.449999988 and so on; the short form is the fewest digits
    // that still read back as the same float.
    EXPECT_NE(text.find(R"("PlaneFireRateLowValue":0.45,)"), std::string::npos) << "floats in short form";
}

TEST(PlaneCatalogue, DecodedCatalogueEqualsTheWrittenOne) {
    // Seed 1 makes levels and prices non-zero, so a field lost on the way does not go unnoticed by
    // matching its default.
    const AllPlane catalogue = SampleCatalogue(3, 1);
    engine::IoResult<AllPlane> back = DecodeCatalogue(engine::ToJsonText(catalogue));
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value(), catalogue);
}

TEST(PlaneCatalogue, ChecksRejectTablesWithoutEntriesAndLevelsOutsideTheirTable) {
    struct Case {
        const char* what;
        void (*damage)(AllPlane&);
        const char* error;
    };
    // The sample tables have two entries, which makes 0 to 2 the valid levels. An empty table is
    // reported under the name of its level field, with the index of the plane in front.
    const Case cases[] = {
        {"empty table", [](AllPlane& c) { c.Plane[1].Upgrade.PlaneUpgradeType.PlaneDefenceUpgrade.clear(); },
         "Plane[1].PlaneDefenceLevel: its price table has no entry"},
        {"level above table", [](AllPlane& c) { c.Plane[0].PlaneBombRateLevel = 3; },
         "Plane[0].PlaneBombRateLevel: level 3 is outside 0 to 2"},
        {"negative level", [](AllPlane& c) { c.Plane[1].PlaneFirePowerLevel = -1; },
         "Plane[1].PlaneFirePowerLevel: level -1 is outside 0 to 2"},
    };
    for (const Case& c : cases) {
        AllPlane catalogue = SampleCatalogue(2);
        c.damage(catalogue);
        // ToJsonText writes the damaged catalogue without complaint; the rules are applied on
        // decoding.
        engine::IoResult<AllPlane> decoded = DecodeCatalogue(engine::ToJsonText(catalogue));
        ASSERT_FALSE(decoded.Ok()) << c.what;
        EXPECT_EQ(decoded.Error(), c.error) << c.what;
    }
    AllPlane full = SampleCatalogue(1);
    // A level counts the steps bought and is not an index, so a level equal to the table size is
    // valid and means that nothing is left to buy.
    full.Plane[0].PlaneBombRateLevel = 2;  // every step bought
    EXPECT_TRUE(ValidateCatalogue(full).Ok());
}

TEST(PlaneCatalogue, AuthoredFileErrorsNameTheFile) {
    engine::testing::TemporaryDirectory directory;
    const auto missing = LoadAuthoredCatalogue(directory / "Planes.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("Planes.json"), std::string::npos);
    // This text is well-formed and has the right layout, so only the rule that a catalogue needs a
    // plane can reject it.
    ASSERT_TRUE(engine::WriteTextFileAtomic(directory / "Planes.json", R"({"Plane":[]})").Ok());
    const auto empty = LoadAuthoredCatalogue(directory / "Planes.json");
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("Planes.json: Plane: the catalogue has no plane"), std::string::npos)
        << empty.Error();
}

}  // namespace
}  // namespace game
