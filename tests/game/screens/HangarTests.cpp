// The hangar in a scene: first start, the list entries' states, buying with enough and not enough of
// each resource, choosing an owned plane, each statistic's upgrade steps and prices, the last level,
// the progress file after each change, and handler numbers outside the catalogue.
#include <gtest/gtest.h>

#include "game/state/PeopleNumbers.h"
#include "game/state/PlaneStatistic.h"
#include "tests/game/screens/HangarSceneFixture.h"

namespace game {
namespace {

using testing::HangarScene;

// Finds a resource's index by name, so the tests do not depend on the order of the kinds. An
// unknown name gives the number of kinds, one past the last valid index, so a name must be spelled
// exactly as in kResourceKindNames before the result is used as an index.
constexpr size_t Kind(std::string_view name) {
    for (size_t k = 0; k < kResourceKindNames.size(); ++k) {
        if (kResourceKindNames[k] == name) {
            return k;
        }
    }
    return kResourceKindNames.size();
}

TEST_F(HangarScene, FirstStartOwnsAndFliesPlaneZeroAtLevelOneAndSavesIt) {
    EXPECT_EQ(engine::AppPreferences().GetInt("CurrentPlane"), 0);
    EXPECT_TRUE(PlaneNo(0).isPlaneBuy);
    EXPECT_EQ(GameManager::GetPlaneLevelNo(0), 1);
    EXPECT_EQ(PlaneNo(0).LevelNo, 1);
    // Compares the whole file with the whole catalogue in memory, so a change that was made but
    // not saved is noticed whichever field it is in. At this point only the start-up frame has
    // run, so the start itself must have saved.
    EXPECT_EQ(ProgressText(), engine::ToJsonText(Catalogue()));
    EXPECT_TRUE(Shown(Entry(0, "Selected")));
    // The flown plane has nothing to buy or select, so its state button is hidden and the selected
    // mark stands alone.
    EXPECT_FALSE(Shown(Entry(0, "State")));
    EXPECT_EQ(Text(Entry(0, "Level")), "1");
    EXPECT_TRUE(Shown("UI/Models/Model0"));
}

TEST_F(HangarScene, ASecondStartFindsPurchasesAndUpgradesAsLeft) {
    // Plane 2 costs 20 wood, 2 iron and 1 aluminium. Buying it also makes it the flown plane and
    // the one in the details, which is why the upgrades below apply to plane 2 without another
    // click.
    Hold(Price(PlaneNo(2).Upgrade.PlaneUpgradeType.PlaneBuy));
    ui_->PlaneBuyButtonClick(2);
    // One fire power step and one defence step. Only fire power raises the plane's level, so the
    // level goes from 1 after the purchase to 2, not 3.
    for (int row : {0, 3}) {
        Hold(Price(StatisticPriceTable(PlaneNo(2), kPlaneStatistics[static_cast<size_t>(row)])[0]));
        ui_->PlanUpgradeButtonClick(row);
        ui_->PlaneUpgradeAndSubtractResources();
    }
    // The row texts are kept from before the restart, since they have to come out the same when
    // rebuilt from the saved levels.
    const std::string rows = Text(Row(0, "Text")) + "|" + Text(Row(3, "Text"));
    Load();
    EXPECT_EQ(GameManager::GetCurrentPlaneNo(), 2);
    EXPECT_TRUE(PlaneNo(2).isPlaneBuy);
    EXPECT_EQ(PlaneNo(2).PlaneFirePowerLevel, 1);
    EXPECT_EQ(PlaneNo(2).PlaneDefenceLevel, 1);
    EXPECT_EQ(Text(Entry(2, "Level")), "2");
    EXPECT_TRUE(Shown(Entry(2, "Selected")));
    // Plane 0 is still owned but no longer flown, so it offers "select" and not "buy".
    EXPECT_EQ(SpriteOf(Entry(0, "State")), "select");
    ui_->PlaneClick(2);
    EXPECT_EQ(Text("UI/Details/Level"), "2");
    EXPECT_EQ(Text(Row(0, "Text")) + "|" + Text(Row(3, "Text")), rows);
}

TEST_F(HangarScene, ListEntriesShowOwnershipFlownPlaneAndLock) {
    // Ownership is set directly instead of through a purchase, so the stored level stays 0 and the
    // list is not redrawn until PlaneSetup is called.
    PlaneNo(4).isPlaneBuy = true;
    PlaneNo(8).isPlaneBuy = true;
    ui_->PlaneSetup();
    const struct {
        int entry;
        bool selected, stateShown;
        const char* stateSprite;
        const char* level;
        bool locked;
    } cases[] = {
        {0, true, false, nullptr, "1", false},   // flown
        {4, false, true, "select", "0", false},  // owned, stored level 0
        {5, false, true, "buy", "0", false},     // not owned
        {7, false, true, "buy", "0", false},
        {8, false, true, "select", "0", true},  // owned but past the open entries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Shown(Entry(c.entry, "Selected")), c.selected);
        EXPECT_EQ(Shown(Entry(c.entry, "State")), c.stateShown);
        if (c.stateSprite != nullptr) {
            EXPECT_EQ(SpriteOf(Entry(c.entry, "State")), c.stateSprite);
        }
        EXPECT_EQ(Text(Entry(c.entry, "Level")), c.level);
        EXPECT_EQ(Shown(Entry(c.entry, "Lock")), c.locked);
        EXPECT_EQ(Shown(Entry(c.entry, "Frame")), !c.locked);
    }
}

TEST_F(HangarScene, BuyingWithExactlyThePriceMakesThePlaneFlownAtLevelOne) {
    // For plane 3 this is 30 wood, 3 iron and 1 aluminium. Holding exactly that much checks that
    // the comparison accepts equality and that the payment leaves zero.
    const ResourceVector price = Price(PlaneNo(3).Upgrade.PlaneUpgradeType.PlaneBuy);
    ResourceVector held = price;
    held[Kind("Plasma")] = 7;  // not part of the price: kept
    Hold(held);
    ui_->PlaneBuyButtonClick(3);

    EXPECT_TRUE(PlaneNo(3).isPlaneBuy);
    EXPECT_EQ(GameManager::GetCurrentPlaneNo(), 3);
    EXPECT_EQ(GameManager::GetPlaneLevelNo(3), 1);
    EXPECT_EQ(PlaneNo(3).LevelNo, 1);
    ResourceVector left{};
    left[Kind("Plasma")] = 7;
    EXPECT_EQ(GameManager::Resources(), left);
    EXPECT_EQ(ProgressText(), engine::ToJsonText(Catalogue()));

    EXPECT_EQ(Text(Entry(3, "Level")), "1");
    EXPECT_TRUE(Shown(Entry(3, "Selected")));
    EXPECT_FALSE(Shown(Entry(3, "State")));
    // The previously flown plane has to be redrawn too, not just the bought one: it loses its mark
    // and gets its state button back.
    EXPECT_FALSE(Shown(Entry(0, "Selected")));
    EXPECT_TRUE(Shown(Entry(0, "State")));
    EXPECT_EQ(SpriteOf(Entry(0, "State")), "select");
    EXPECT_TRUE(Shown("UI/Models/Model3"));
    EXPECT_FALSE(Shown("UI/Models/Model0"));
    // A purchase ends on the details, which is panel 9 on top of the hangar's panel 2. The cover
    // is gone because the plane is now owned.
    EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9}));
    EXPECT_FALSE(Shown("UI/Details/Cover"));
    EXPECT_EQ(LastSound(), "PurchaseClicked");
}

TEST_F(HangarScene, OneShortOfAnyPriceResourceOpensThePurchasePopupAndChangesNothing) {
    const ResourceVector price =
        Price(PlaneNo(5).Upgrade.PlaneUpgradeType.PlaneBuy);  // wood, iron, aluminium
    // Each round is short of a different kind, so a check that looks at only one or two of them
    // would let a round through. For plane 5 the rounds hold 49 of 50 wood, 4 of 5 iron and 0 of 1
    // aluminium.
    for (const char* shortKind : {"Wood", "Iron", "Aluminium"}) {
        SCOPED_TRACE(shortKind);
        ResourceVector held = price;
        held[Kind(shortKind)] -= 1;
        Hold(held);
        const std::string before = ProgressText();
        ui_->PlaneBuyButtonClick(5);

        EXPECT_FALSE(PlaneNo(5).isPlaneBuy);
        EXPECT_EQ(GameManager::Resources(), held);
        EXPECT_EQ(GameManager::GetCurrentPlaneNo(), 0);
        EXPECT_EQ(ProgressText(), before);
        // Panel 11 is the purchase popup. It lies over the details, which still show the cover
        // because the plane was not bought.
        EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9, 11}));
        EXPECT_TRUE(Shown("UI/Details/Cover"));
        EXPECT_EQ(LastSound(), "NegativeClicked");
        // Rows of kinds outside the price are hidden, but their count and gauge are filled in all
        // the same: "0 / 0" and a full gauge. For the missing wood the gauge is 49 / 50 = 0.98.
        for (size_t k = 0; k < kResourceKindNames.size(); ++k) {
            const std::string row = "UI/Buy/Row" + std::to_string(k);
            EXPECT_EQ(Shown(row), price[k] > 0) << kResourceKindNames[k];
            EXPECT_EQ(Text(row + "/Count"), FormatHaveNeed(held[k], price[k]));
            EXPECT_FLOAT_EQ(FillOf(row + "/Fill"),
                            price[k] > 0 ? static_cast<float>(held[k]) / price[k] : 1.0f);
        }
    }
}

TEST_F(HangarScene, BuyingFromTheDetailsCoverBuysThePlaneShown) {
    ui_->PlaneClick(1);
    EXPECT_TRUE(Shown("UI/Details/Cover"));
    EXPECT_EQ(Text("UI/Details/Name"), "Plane 1");
    EXPECT_EQ(Text("UI/Details/Desc"), "About plane 1");
    EXPECT_EQ(SpriteOf("UI/Details/Picture"), "picture1");
    // The resources arrive after the details were opened, so the purchase must look at the
    // holdings at the moment of the click. The handler takes no number and buys the plane that
    // PlaneClick chose.
    Hold(Price(PlaneNo(1).Upgrade.PlaneUpgradeType.PlaneBuy));
    ui_->PlaneBuyClickInUpgrade();
    EXPECT_TRUE(PlaneNo(1).isPlaneBuy);
    EXPECT_FALSE(Shown("UI/Details/Cover"));
    EXPECT_EQ(Text("UI/Details/Level"), "1");
}

TEST_F(HangarScene, ChoosingAnOwnedPlanePaysNothingAndOpensNoPanel) {
    PlaneNo(6).isPlaneBuy = true;
    ResourceVector held{};
    held.fill(50);
    Hold(held);
    // Opens panel 2 first, so that the list {2} at the end shows that choosing left the panels
    // alone. A purchase would have added panel 9.
    ui_->HangerButtonClick();
    ui_->PlaneBuyButtonClick(6);
    EXPECT_EQ(engine::AppPreferences().GetInt("CurrentPlane"), 6);
    EXPECT_EQ(GameManager::Resources(), held);
    EXPECT_EQ(ShownPanels(), std::vector<int>{2});
    EXPECT_TRUE(Shown(Entry(6, "Selected")));
    EXPECT_EQ(SpriteOf(Entry(0, "State")), "select");
    // The ownership flag was set by hand after the last save, so the file can match the catalogue
    // only if choosing a plane saves as well.
    EXPECT_EQ(ProgressText(), engine::ToJsonText(Catalogue()));
}

// One upgrade step of each statistic on the flown plane 0, paid with exactly its price.
TEST_F(HangarScene, EachStatisticUpgradesOneStepForItsPrice) {
    // `level` points to the record's member for that statistic, so one loop can check all six. The
    // titles are the exact texts of the popup, including the two without a space.
    const struct {
        int row;
        const char* title;
        int32_t Planes::*level;
        bool raisesPlaneLevel;
    } cases[] = {
        {0, "Fire Power", &Planes::PlaneFirePowerLevel, true},
        {1, "Fire Rate", &Planes::PlaneFireRateLevel, false},
        {2, "Fire Position", &Planes::PlaneFirePositionsLevel, false},
        {3, "Defence", &Planes::PlaneDefenceLevel, false},
        {4, "BombRate", &Planes::PlaneBombRateLevel, false},
        {5, "BombDamage", &Planes::PlaneBombDamageLevel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const PlaneStatistic statistic = kPlaneStatistics[static_cast<size_t>(c.row)];
        // Price 0 of the table is right in every round, because each statistic starts at level 0
        // and is upgraded once. Hold replaces all holdings, so after paying exactly this price
        // nothing may be left.
        const ResourceVector price = Price(StatisticPriceTable(PlaneNo(0), statistic)[0]);
        Hold(price);
        // The plane's level is kept in two places, the game manager and the plane's record. Both
        // are read before the upgrade: fire power takes them from 1 to 2, and the five later
        // rounds must leave them at 2.
        const int32_t storedLevel = GameManager::GetPlaneLevelNo(0);
        const int32_t recordLevel = PlaneNo(0).LevelNo;
        ui_->PlaneClick(0);
        const std::string textBefore = Text(Row(c.row, "Text"));
        ui_->PlanUpgradeButtonClick(c.row);

        EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9, 10}));
        EXPECT_EQ(Text("UI/Cost/Title"), c.title);
        // The popup repeats the row as it was before the upgrade, since nothing has been paid yet
        // at this point.
        EXPECT_EQ(Text("UI/Cost/Text"), textBefore);
        EXPECT_TRUE(Shown("UI/Cost/Enough"));
        EXPECT_FALSE(Shown("UI/Cost/NotEnough"));
        for (size_t k = 0; k < kResourceKindNames.size(); ++k) {
            EXPECT_EQ(Shown("UI/Cost/Row" + std::to_string(k)), price[k] > 0) << kResourceKindNames[k];
        }

        // The confirm button has no argument: it acts on the row chosen by the last
        // PlanUpgradeButtonClick, so the two calls belong together in this order.
        ui_->PlaneUpgradeAndSubtractResources();
        EXPECT_EQ(PlaneNo(0).*c.level, 1);
        EXPECT_EQ(GameManager::Resources(), ResourceVector{});
        EXPECT_EQ(GameManager::GetPlaneLevelNo(0), storedLevel + (c.raisesPlaneLevel ? 1 : 0));
        EXPECT_EQ(PlaneNo(0).LevelNo, c.raisesPlaneLevel ? storedLevel + 1 : recordLevel);
        EXPECT_EQ(Text(Entry(0, "Level")), std::to_string(GameManager::GetPlaneLevelNo(0)));
        EXPECT_EQ(Text("UI/Details/Level"), std::to_string(PlaneNo(0).LevelNo));
        EXPECT_NE(Text(Row(c.row, "Text")), textBefore);
        EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9}));
        EXPECT_EQ(ProgressText(), engine::ToJsonText(Catalogue()));
    }
}

TEST_F(HangarScene, FirePowerStepsCostTheirOwnPricesUntilTheLastLevelIsOfferedAsUnavailable) {
    // A reference into the live catalogue, valid because this test does not load the scene again.
    const std::vector<PlaneResourcesName>& table = PlaneNo(0).Upgrade.PlaneUpgradeType.PlaneFirePowerUpgrade;
    const size_t ammunition = Kind("Ammunition");
    ui_->PlaneClick(0);
    for (size_t step = 0; step < table.size(); ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(ButtonAt(Row(0, "Upgrade")).IsInteractable());
        EXPECT_EQ(Text(Row(0, "Upgrade/Caption")), "UPGRADE");
        // Hands out the price of this step alone, k + 1 ammunition at step k. A charge taken from
        // a neighbouring step would either fail or leave ammunition over.
        Hold(Price(table[step]));
        ui_->PlanUpgradeButtonClick(0);
        EXPECT_EQ(Text("UI/Cost/Row" + std::to_string(ammunition) + "/Count"),
                  FormatHaveNeed(static_cast<int64_t>(step + 1), static_cast<int64_t>(step + 1)));
        ui_->PlaneUpgradeAndSubtractResources();
        EXPECT_EQ(PlaneNo(0).PlaneFirePowerLevel, static_cast<int32_t>(step + 1));
        EXPECT_EQ(GameManager::Resources()[ammunition], 0);
    }
    // Four steps of 0.5 bring the value from 1 to 3. The step is still written at the last level,
    // although no further upgrade exists; the disabled button and its caption tell the player so.
    EXPECT_EQ(Text(Row(0, "Text")), "3 + 0.5");
    EXPECT_FALSE(ButtonAt(Row(0, "Upgrade")).IsInteractable());
    EXPECT_EQ(Text(Row(0, "Upgrade/Caption")), "MAX LEVEL");
    // Fire rate is still at level 0 of 10, so reaching the end of one row must not disable the
    // others.
    EXPECT_TRUE(ButtonAt(Row(1, "Upgrade")).IsInteractable());

    // With plenty of everything, the refusal below can come only from the level and not from a
    // lack of resources.
    ResourceVector rich{};
    rich.fill(100);
    Hold(rich);
    ui_->PlanUpgradeButtonClick(0);
    EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9}));
    // Confirms without an open popup. The table has prices 0 to 3 and the level is 4, so there is
    // no price to read, and the call must stop before it pays or raises anything.
    ui_->PlaneUpgradeAndSubtractResources();
    EXPECT_EQ(PlaneNo(0).PlaneFirePowerLevel, 4);
    EXPECT_EQ(GameManager::Resources(), rich);
    EXPECT_TRUE(Logged("at its last level"));
}

TEST_F(HangarScene, AnUnaffordableUpgradeShowsTheNotEnoughButtonsAndCannotBeConfirmed) {
    ResourceVector held{};
    // Enough of one kind and too little of the other: 1 of 1 steel fills its gauge, while 1 of 2
    // titanium fills half. The popup must judge the price as a whole.
    held[Kind("Steel")] = 1;
    held[Kind("Titanium")] = 1;  // defence needs 2
    Hold(held);
    ui_->PlaneClick(0);
    ui_->PlanUpgradeButtonClick(3);
    EXPECT_FALSE(Shown("UI/Cost/Enough"));
    EXPECT_TRUE(Shown("UI/Cost/NotEnough"));
    EXPECT_EQ(LastSound(), "NegativeClicked");
    EXPECT_FLOAT_EQ(FillOf("UI/Cost/Row" + std::to_string(Kind("Titanium")) + "/Fill"), 0.5f);
    EXPECT_FLOAT_EQ(FillOf("UI/Cost/Row" + std::to_string(Kind("Steel")) + "/Fill"), 1.0f);

    // Hiding the button is not enough protection, so the confirm handler has to check the holdings
    // again by itself.
    ui_->PlaneUpgradeAndSubtractResources();  // a confirm that bypasses the hidden button
    EXPECT_EQ(PlaneNo(0).PlaneDefenceLevel, 0);
    EXPECT_EQ(GameManager::Resources(), held);
}

TEST_F(HangarScene, DetailRowsShowValueStepAndGauges) {
    // Set directly in the record, so the row shows it only once PlaneClick fills the details.
    PlaneNo(0).PlaneFirePowerLevel = 1;
    ui_->PlaneClick(0);
    EXPECT_EQ(Text(Row(0, "Text")), "1.5 + 0.5");
    EXPECT_FLOAT_EQ(FillOf(Row(0, "Fill")), 0.5f);
    // The dark gauge is the value one level ahead, 2 of 3. The other gauge shows the present 1.5
    // of 3.
    EXPECT_NEAR(FillOf(Row(0, "Dark")), 0.667f, 1e-3);
    EXPECT_EQ(Text(Row(1, "Text")), "0.2 + 0.03");
    EXPECT_FLOAT_EQ(FillOf(Row(1, "Fill")), 0.4f);
}

TEST_F(HangarScene, ClosingAPopupReturnsToTheDetails) {
    ui_->PlaneClick(0);
    ui_->PlanUpgradeButtonClick(0);
    // Closes panel 10, which the upgrade click opened, and leaves the details beneath it open.
    ui_->HangarPopupCloseClick();
    EXPECT_EQ(ShownPanels(), (std::vector<int>{2, 9}));
}

TEST_F(HangarScene, NumbersOutsideTheCatalogueAreLoggedAndChangeNothing) {
    // The player could afford anything, so unchanged holdings prove that the number itself was
    // refused.
    ResourceVector rich{};
    rich.fill(100);
    Hold(rich);
    const std::string before = ProgressText();
    // Nine is the first number after the catalogue and -1 the last one before it, so both ends of
    // the range are tried.
    ui_->PlaneClick(testing::kTestPlanes);
    ui_->PlaneBuyButtonClick(-1);
    // A valid plane is opened first, so the row number is the only thing wrong in the next call.
    // Rows run from 0 to 5, and the confirm that follows must find no row to upgrade.
    ui_->PlaneClick(0);
    ui_->PlanUpgradeButtonClick(6);
    ui_->PlaneUpgradeAndSubtractResources();
    EXPECT_EQ(GameManager::Resources(), rich);
    EXPECT_EQ(ProgressText(), before);
    EXPECT_TRUE(Logged("no plane 9"));
    EXPECT_TRUE(Logged("no upgrade row 6"));
}

}  // namespace
}  // namespace game
