// The game screens of the shipped content, driven through their buttons as a player drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/storage/AppStorage.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/LevelScrolling.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "tests/app/ShippedGame.h"

namespace app::testing {
namespace {

using nlohmann::json;

constexpr int kWood = 4;
constexpr int kIron = 9;

json InventoryAnswer(int wood, int iron) {
    auto entry = [](int kind, int count) {
        return json{
            {"ItemCount", count},
            {"gameItem", {{"itemId", game::GameManager::ResourceItemIDs[static_cast<size_t>(kind)]}}}};
    };
    return {{"data",
             {{"getMyInventorybyGame",
               {{"inventory", {entry(kWood, wood), entry(kIron, iron)}}, {"nextToken", nullptr}}}}}};
}

class ShippedScreens : public ShippedGame {
  protected:
    std::string NavSprite(int button) {
        const auto* image =
            Object("UI/BottomBar/Button" + std::to_string(button)).GetComponent<engine::Image>();
        return image != nullptr ? image->Sprite.name : std::string();
    }
    int HighlightedNavButtons() {
        int lit = 0;
        for (int b = 0; b < 4; ++b) {
            lit += NavSprite(b) == "nav_button_selected" ? 1 : 0;
        }
        return lit;
    }
    bool PanelShown(int index) { return Active("#panel" + std::to_string(index)); }
    // Home as after sign-in (the marketplace root closes and opens the game's home screen).
    void GoHome() {
        Call("GameSceneUIManager.GameHomeButtonClick");
        StepFrames(3);
    }
};

// The bottom bar's Resources button refreshes the totals from the marketplace behind a loading
// overlay, with its own button lit, and shows the fetched counts.
TEST_F(ShippedScreens, ResourcesButtonShowsLoadingThenTheMarketplaceInventory) {
    // A signed-in player: the fetch first asks whose inventory it reads.
    Halvorn::AuctionHouse::Instance()->graphApi.SetAccessToken("token-1");
    AnswerGraphQL("getMyProfile", {{"data", {{"getMyProfile", {{"id", "player-1"}, {"name", "Pilot"}}}}}});
    GoHome();
    AnswerGraphQL("getMyInventorybyGame", InventoryAnswer(12, 3));
    Click("UI/BottomBar/Button2");

    EXPECT_TRUE(Active("#loadingPopup"));
    EXPECT_EQ(NavSprite(2), "nav_button_selected");
    EXPECT_EQ(HighlightedNavButtons(), 1);
    EXPECT_FALSE(PanelShown(3));

    StepFrames(5);
    EXPECT_FALSE(Active("#loadingPopup"));
    EXPECT_TRUE(PanelShown(3));
    EXPECT_EQ(Label("UI/Resources/Row4/Count"), "012");
    EXPECT_EQ(Label("UI/Resources/Row9/Count"), "003");
    EXPECT_EQ(game::GameManager::Wood, 12);
}

// Going home from any screen leaves no bottom-bar button lit: home has no button of its own.
TEST_F(ShippedScreens, HomeLightsNoBottomBarButton) {
    GoHome();
    for (const char* screen :
         {"GameSceneUIManager.CampaignButtonClick", "GameSceneUIManager.HangerButtonClick"}) {
        SCOPED_TRACE(screen);
        Call(screen);
        StepFrames(1);
        EXPECT_EQ(HighlightedNavButtons(), 1);
        // A mission started from the campaigns panel, then left for home.
        Call("GameSceneUIManager.CampaignLevelClick(0)");
        Call("GameSceneUIManager.LevelButtonClick(1)");
        StepFrames(10);
        Call("GameSceneUIManager.GameHomeButtonClick");
        StepFrames(1);
        EXPECT_TRUE(PanelShown(0));
        EXPECT_EQ(HighlightedNavButtons(), 0);
    }
}

// The sign-up success popup on a first start: its texts inside its box, and no game panel (the
// hangar's plane details, opened by the first plane's purchase) behind it.
TEST_F(ShippedScreens, SignUpSuccessPopupFitsItsBoxWithNothingOfTheGameBehind) {
    Call("UIManager.PopupOnOff(4)");
    StepFrames(2);
    ASSERT_TRUE(Active("Halvorn/Screens/SignUpSuccess"));
    for (int panel = 0; panel <= 16; ++panel) {
        EXPECT_FALSE(PanelShown(panel)) << "panel " << panel;
    }
    DrawFrame();  // renders the labels' text
    const engine::ScreenRect box = ImageRect("Halvorn/Screens/SignUpSuccess/Box");
    for (const char* label : {"Halvorn/Screens/SignUpSuccess/Title", "Halvorn/Screens/SignUpSuccess/Text"}) {
        SCOPED_TRACE(label);
        const engine::ScreenRect text = TextRect(label);
        EXPECT_GT(text.width, 0.0f);
        EXPECT_GE(text.x, box.x + 16);
        EXPECT_LE(text.Right(), box.Right() - 16);
        EXPECT_GE(text.y, box.y);
        EXPECT_LE(text.Bottom(), box.Bottom());
    }
}

// Every loading spinner visibly turns: two frames drawn a few frames apart differ inside the spinner,
// and each frame's step is a turn the eye can follow (neither still nor whole circles at once).
TEST_F(ShippedScreens, LoadingSpinnersVisiblyTurn) {
    const struct {
        const char* spinner;
        std::function<void()> show;
    } cases[] = {
        {"Halvorn/Screens/Splash/Spinner", [] {}},
        {"Halvorn/InputBlocker/Spinner", [] { Halvorn::APIManager::Instance()->RaycastBlock(true); }},
        {"#loadingPopup", [this] { Object("#loadingPopup").SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinner);
        c.show();
        StepFrames(1);
        const std::string spinner =
            c.spinner[0] == '#' ? std::string("UI/Loading/Spinner") : std::string(c.spinner);
        ASSERT_TRUE(Active(spinner));
        const engine::ScreenRect rect = ImageRect(spinner);
        const engine::CanvasPixels before = DrawFrame();
        const float angleBefore = Object(spinner).GetTransform().Rotation();
        StepFrames(1);
        const float step = std::abs(Object(spinner).GetTransform().Rotation() - angleBefore);
        EXPECT_GT(step, 0.5f);
        EXPECT_LT(step, 30.0f);
        StepFrames(3);
        const engine::CanvasPixels after = DrawFrame();
        EXPECT_GT(DifferingPixels(before, after, rect), 40);
    }
}

// The HUD's boss bar follows the boss in play: the mini boss's bar drains with its health, and when it
// falls in mission 10 the main boss's bar takes its place and drains in turn.
TEST_F(ShippedScreens, HudBossBarDrainsWithTheBossInPlayAndNamesIt) {
    engine::AppPreferences().SetInt(game::GameManager::CurrentMissionKey(0), 10);
    GoHome();
    Call("GameSceneUIManager.CampaignLevelClick(0)");
    Call("GameSceneUIManager.LevelButtonClick(10)");
    StepFrames(2);
    game::LevelScrolling* level = game::LevelScrolling::instance;
    ASSERT_NE(level, nullptr);
    // Fly on to the level's end, where the mini boss enters play.
    level->GetTransform().SetLocalPosition({0, level->UpperLimit + 400});
    StepFrames(30);
    auto shownBar = [this] {
        const bool mini = Active("#miniBossBar");
        const bool main = Active("#mainBossBar");
        return mini && !main   ? Label("UI/MissionHud/MiniBossHealth/Caption")
               : main && !mini ? Label("UI/MissionHud/MainBossHealth/Caption")
                               : "";
    };
    auto fill = [this](const char* id) { return Object(id).GetComponent<engine::Image>()->FillAmount; };
    auto hit = [](game::EnemyPlane& boss, float fraction) {
        boss.Health = boss.FullHealth * fraction;
        boss.SetDamageUI();
    };

    game::EnemyPlane* mini = level->MiniBossEnemyObj.Get()->GetComponent<game::EnemyPlane>();
    ASSERT_TRUE(mini->isOnGamePlay);
    EXPECT_EQ(shownBar(), "MINI BOSS");
    hit(*mini, 0.5f);
    EXPECT_NEAR(fill("#miniBossFill"), 0.5f, 1e-4);

    hit(*mini, 0.0f);
    StepFrames(2);
    EXPECT_EQ(shownBar(), "MAIN BOSS");
    EXPECT_NEAR(fill("#mainBossFill"), 1.0f, 1e-4);
    engine::GameObject* container = level->BigBossEnemyObj.Get();
    game::EnemyPlane* main =
        Scene().Get(container->GetTransform().GetChild(0))->GetComponent<game::EnemyPlane>();
    hit(*main, 0.25f);
    EXPECT_NEAR(fill("#mainBossFill"), 0.25f, 1e-4);
    EXPECT_EQ(shownBar(), "MAIN BOSS");
}

}  // namespace
}  // namespace app::testing
