// The game screens of the shipped content, driven through their buttons as a player drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/TokenSignIn.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawView.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/TextFile.h"
#include "engine/ui/TextInput.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/LevelScrolling.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/ResourceDrops.h"
#include "game/state/GameManager.h"
#include "game/state/PlaneStatistic.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/PriceChart.h"
#include "marketplace/screens/TradeNotices.h"
#include "marketplace/screens/UIManager.h"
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
    void SetUp() override {
        ShippedGame::SetUp();
        // The marketplace takes the pushed totals and scores.
        AnswerGraphQL("pushInventory", {{"data", {{"pushInventory", true}}}});
        AnswerGraphQL("setHighScore", {{"data", {{"setHighScore", true}}}});
    }
    // player-1 was seen before, up to log entry 0001, and their log now answers `newestFirst`.
    void LogSinceLastSeen(const nlohmann::json& newestFirst) {
        const engine::DataDirectory* data = engine::AppDataDirectory();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(engine::WriteTextFileAtomic(data->FilePath(Halvorn::kTradeNoticesFileName),
                                                R"({"players": {"player-1": "0001"}})")
                        .Ok());
        AnswerGraphQL("getMyLogUpdates", {{"data", {{"getMyLogs", {{"logs", newestFirst}}}}}});
    }
    // Home as after sign-in: the marketplace root closes and opens the game's home screen.
    void GoHome() {
        Call("UIManager.CloseAuctionHouse");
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
    KeepScreenshot("resources-loading");

    StepFrames(5);
    EXPECT_FALSE(Active("#loadingPopup"));
    EXPECT_TRUE(PanelShown(3));
    KeepScreenshot("resources");
    EXPECT_EQ(Label("UI/Resources/Row4/Count"), "012");
    EXPECT_EQ(Label("UI/Resources/Row9/Count"), "003");
    EXPECT_EQ(game::GameManager::Wood, 12);
}

class ShippedScreensWithALongName : public ShippedScreens {
  protected:
    static constexpr const char* kName = "captain-of-the-long-skyward-salvage-name";

    // Signs in as a player with a long name and opens the marketplace on its tabs.
    void OpenTheMarketplace() {
        Halvorn::AuctionHouse::Instance()->graphApi.SetAccessToken("token-1");
        game::GameManager::AccessToken = "token-1";
        AnswerGraphQL("getMyProfile", {{"data", {{"getMyProfile", {{"id", "player-1"}, {"name", kName}}}}}});
        Halvorn::UIManager::instance->OpenTabPanel();  // signed in: the marketplace opens on its tabs
        GoHome();
        Click("UI/BottomBar/Button3");
        StepFrames(10);
    }
};

// A long player name in the marketplace's header is cut to its box with an ellipsis: it stops short of
// the leaderboard button beside it, and the whole name is still the label's text.
TEST_F(ShippedScreensWithALongName, StopsShortOfTheHeadersButtons) {
    const std::string name = kName;
    OpenTheMarketplace();
    const std::string header = "Halvorn/Screens/Tabbed/Header/";
    ASSERT_TRUE(Active(header + "UserName"));
    EXPECT_EQ(Label(header + "UserName"), name);
    DrawFrame();  // lays the label's text out
    const engine::ScreenRect drawn = TextRect(header + "UserName");
    EXPECT_GT(drawn.width, 100.0f);
    EXPECT_LE(drawn.Right(), ImageRect(header + "LeaderboardButton").x - 8);
    EXPECT_GE(drawn.x, ImageRect(header + "ProfileButton").Right());
    KeepScreenshot("header-long-name");
}

// The player's own profile popup cuts a long name to the popup's box as well.
TEST_F(ShippedScreensWithALongName, StaysInsideTheProfilePopup) {
    OpenTheMarketplace();
    Click("Halvorn/Screens/Tabbed/Header/ProfileButton");
    StepFrames(5);
    const std::string popup = "Halvorn/Screens/ProfilePopup/";
    ASSERT_TRUE(Active(popup + "Name"));
    EXPECT_EQ(Label(popup + "Name"), kName);
    DrawFrame();
    const engine::ScreenRect drawn = TextRect(popup + "Name");
    const engine::ScreenRect box = ImageRect(popup + "Box");
    EXPECT_GT(drawn.width, 100.0f);
    EXPECT_GE(drawn.x, box.x + 8);
    EXPECT_LE(drawn.Right(), box.Right() - 8);
    KeepScreenshot("profile-long-name");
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
        game::GameSceneUIManager::instance->GameHomeButtonClick();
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
    KeepScreenshot("sign-up-success");  // also renders the labels' text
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

// Every account form opens clean: reopened after a visit that left typed text and a message, its fields
// are empty (their placeholders shown) and its message line is hidden. The sign-in form keeps the e-mail
// typed for the player's next try, never a password.
TEST_F(ShippedScreens, AccountFormsOpenCleanEachTime) {
    const struct {
        const char* panel;
        const char* open;
        const char* leave;
        std::vector<std::string> emptied;
        std::vector<std::string> kept;
    } cases[] = {
        {"SignIn", "UIManager.OpenLoginPanel", "UIManager.OpenSignupPanel", {"Password"}, {"Email"}},
        {"SignUp",
         "UIManager.OpenSignupPanel",
         "UIManager.OpenLoginPanel",
         {"Email", "Password", "Confirm"},
         {}},
        {"ForgotPassword", "UIManager.OpenForgotPasswordPanel", "UIManager.OpenLoginPanel", {"Email"}, {}},
        {"ResetPassword",
         "UIManager.PopupOnOff(8)",
         "UIManager.OpenLoginPanel",
         {"Email", "Code", "Password"},
         {}},
        {"ChangePassword",
         "UserAuth.OpenChangePasswordPanel",
         "UIManager.OpenTabPanel",
         {"Password", "NewPassword"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        const std::string panel = std::string("Halvorn/Screens/") + c.panel + "/";
        const auto field = [&](const std::string& name) {
            return Object(panel + name).GetComponent<engine::TextInput>();
        };
        Call(c.open);
        StepFrames(1);
        for (const auto* names : {&c.emptied, &c.kept}) {
            for (const std::string& name : *names) {
                field(name)->SetText("123Typed");
            }
        }
        Object(panel + "Message").GetComponent<engine::TextLabel>()->SetText("Something went wrong!");
        Object(panel + "Message").SetActive(true);
        Call(c.leave);
        StepFrames(1);
        Call(c.open);
        StepFrames(1);
        ASSERT_TRUE(Active(std::string("Halvorn/Screens/") + c.panel));
        EXPECT_FALSE(Active(panel + "Message"));
        for (const std::string& name : c.emptied) {
            EXPECT_EQ(field(name)->Text, "") << name;
            EXPECT_EQ(Label(panel + name + "/Text"), "") << name;
            EXPECT_TRUE(Active(panel + name + "/Placeholder")) << name;
        }
        for (const std::string& name : c.kept) {
            EXPECT_EQ(field(name)->Text, "123Typed") << name;
        }
        KeepScreenshot(std::string("reopened-") + c.panel);
    }
}

// A focused empty field of the shipped sign-in form draws its caret alone, in the middle where the first
// character will appear: no letter of the placeholder is drawn beside it.
TEST_F(ShippedScreens, AFocusedEmptyFieldDrawsOnlyItsCaret) {
    Call("UIManager.OpenLoginPanel");
    StepFrames(1);
    const std::string field = "Halvorn/Screens/SignIn/Email";
    DrawFrame();  // lays the labels' text out
    const engine::ScreenRect hint = TextRect(field + "/Placeholder");
    const engine::ScreenRect box = ImageRect(field);
    ASSERT_GT(hint.width, 20.0f);
    Object(field + "/Placeholder").SetActive(false);
    const engine::CanvasPixels bare = DrawFrame();  // neither placeholder nor caret
    Object(field + "/Placeholder").SetActive(true);
    Object(field).GetComponent<engine::TextInput>()->OnFocus();
    StepFrames(1);
    const engine::CanvasPixels focused = DrawFrame();
    KeepScreenshot("sign-in-email-focused");
    const float middle = box.Center().x;
    const engine::ScreenRect left{hint.x, hint.y, middle - 6 - hint.x, hint.height};
    const engine::ScreenRect right{middle + 6, hint.y, hint.Right() - middle - 6, hint.height};
    const engine::ScreenRect caret{middle - 6, box.y, 12, box.height};
    EXPECT_EQ(DifferingPixels(bare, focused, left), 0);
    EXPECT_EQ(DifferingPixels(bare, focused, right), 0);
    EXPECT_GT(DifferingPixels(bare, focused, caret), 0);
}

// A long e-mail in the sign-in field scrolls sideways to keep the caret inside the field: at the end of
// the text while typing, at its start after Home, and the start again once the field is left. A text
// that fits stays where it was.
TEST_F(ShippedScreens, ALongTextScrollsToKeepTheCaretInItsField) {
    Call("UIManager.OpenLoginPanel");
    StepFrames(2);
    const std::string field = "Halvorn/Screens/SignIn/Email";
    ASSERT_TRUE(Active(field));
    engine::TextInput& input = *Object(field).GetComponent<engine::TextInput>();
    engine::TextLabel& label = *Object(field + "/Text").GetComponent<engine::TextLabel>();
    const engine::ScreenRect box = label.ScreenBounds(engine::DrawView{});
    const engine::ScreenRect cut = ImageRect(field);  // the field's edges, where the text is cut
    enum class Shown { Whole, End, Start };
    const struct {
        const char* text;
        engine::EditKey key;  // None: none pressed
        bool leave;           // the field loses the focus at the end
        Shown shown;
    } cases[] = {
        {"ann@example.com", engine::EditKey::None, false, Shown::Whole},
        {"a.very.long.name.of.a.pilot@skyward-salvage.example.com", engine::EditKey::None, false, Shown::End},
        {"a.very.long.name.of.a.pilot@skyward-salvage.example.com", engine::EditKey::Home, false,
         Shown::Start},
        {"a.very.long.name.of.a.pilot@skyward-salvage.example.com", engine::EditKey::None, true,
         Shown::Start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.key == engine::EditKey::Home ? " Home" : "") +
                     (c.leave ? " left" : ""));
        input.SetText("");
        input.OnFocus();
        input.OnTextEntered(c.text);
        if (c.key != engine::EditKey::None) {
            input.OnKey(c.key);
        }
        if (c.leave) {
            input.OnBlur();
        }
        StepFrames(1);
        KeepScreenshot("long-email");
        const engine::ScreenRect whole = label.TextRect(engine::DrawView{});
        const engine::ScreenRect drawn = label.DrawnRect(engine::DrawView{});
        switch (c.shown) {
            case Shown::Whole:
                EXPECT_LE(whole.width, box.width);
                EXPECT_FLOAT_EQ(drawn.x, whole.x);
                break;
            case Shown::End:
                ASSERT_GT(whole.width, cut.width) << "the text is wider than the field";
                EXPECT_LE(drawn.Right(), box.Right());
                EXPECT_GE(drawn.Right(), box.Right() - 4);
                break;
            case Shown::Start:
                EXPECT_FLOAT_EQ(drawn.x, box.x);
                break;
        }
    }
    input.OnBlur();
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
            c.spinner[0] == '#' ? std::string("UI/Loading/Box/Spinner") : std::string(c.spinner);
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
    StepFrames(90);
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
    KeepScreenshot("mini-boss-bar");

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
    KeepScreenshot("main-boss-bar");
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

std::string Describe(const engine::ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
}

// The rectangle of the pictures of an object and its children that are shown (or would be, once the
// object is: a plane still waiting off screen), on the canvas.
engine::ScreenRect DrawnRect(const engine::GameObject& object) {
    std::vector<engine::SpriteRenderer*> sprites;
    object.GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const engine::SpriteRenderer* sprite : sprites) {
        if (!sprite->Object().ActiveSelf()) {
            continue;  // the plane's shield and wingman, shown only while they are called in
        }
        const engine::ScreenRect r = sprite->ScreenBounds(engine::DrawView{});
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.Right());
        bottom = std::max(bottom, r.Bottom());
    }
    return {left, top, right - left, bottom - top};
}

// The mission HUD and the playfield keep apart: in every campaign's last mission (and a mission whose
// mini boss patrols), the bosses where they wait and at each of their patrol points, and the planes of
// patrol waves at theirs, stay below the HUD's top band (top bar, progress, boss bar); the player's
// plane, dragged to every corner and along the bottom, stays below that band and off the support
// buttons, and still flies low between them.
TEST_F(ShippedScreens, ThePlayfieldKeepsClearOfTheHud) {
    for (int campaign = 0; campaign < game::GameManager::TotalCampaign; ++campaign) {
        engine::AppPreferences().SetInt(game::GameManager::CurrentMissionKey(campaign), 10);
    }
    GoHome();
    float band = 0;  // the HUD's top band reaches down to here on the canvas
    for (const char* path : {"UI/MissionHud/TopBar", "UI/MissionHud/Progress/Frame",
                             "UI/MissionHud/MiniBossHealth/Frame", "UI/MissionHud/MainBossHealth/Frame"}) {
        band = std::max(band, ImageRect(path).Bottom());
    }
    band = std::max(band, TextRect("UI/MissionHud/MiniBossHealth/Caption").Bottom());
    const engine::ScreenRect buttons[] = {ImageRect("UI/MissionHud/ShieldButton"),
                                          ImageRect("UI/MissionHud/AirSupportButton")};

    // At each patrol point, and for a boss also where it waits at the level's end.
    const auto belowTheBand = [&](engine::GameObject& plane, const std::string& what, bool waits) {
        const engine::Vec2 waiting = plane.GetTransform().Position();
        std::vector<engine::Vec2> places;
        if (waits) {
            places.push_back(waiting);
        }
        if (const auto* enemy = plane.GetComponent<game::EnemyPlane>()) {
            places.insert(places.end(), enemy->PatrolingPoint.begin(), enemy->PatrolingPoint.end());
        }
        for (const engine::Vec2 at : places) {
            plane.GetTransform().SetPosition(at);
            const engine::ScreenRect drawn = DrawnRect(plane);
            EXPECT_GE(drawn.y, band) << what << " at (" << at.x << ", " << at.y << ") is drawn at "
                                     << Describe(drawn) << ", under the HUD's top band (to " << band << ")";
        }
        plane.GetTransform().SetPosition(waiting);
    };

    for (const auto& [campaign, mission] :
         std::vector<std::pair<int, int>>{{0, 5}, {0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}}) {
        SCOPED_TRACE("campaign " + std::to_string(campaign + 1) + " mission " + std::to_string(mission));
        Call("GameSceneUIManager.CampaignLevelClick(" + std::to_string(campaign) + ")");
        Call("GameSceneUIManager.LevelButtonClick(" + std::to_string(mission) + ")");
        StepFrames(2);
        game::LevelScrolling* level = game::LevelScrolling::instance;
        ASSERT_NE(level, nullptr);
        std::vector<game::EnemyPlane*> enemies;
        level->Object().GetComponentsInChildren<game::EnemyPlane>(enemies, true);
        for (game::EnemyPlane* enemy : enemies) {
            if (!enemy->PatrolingPoint.empty() && enemy->PlaneType == game::PlaneTypes::NormalPlane) {
                belowTheBand(enemy->Object(), "a patrolling " + enemy->Object().Name(), false);
            }
        }
        // Fly on to the level's end, where the scrolling stops with the mini boss in play.
        level->GetTransform().SetLocalPosition({0, level->UpperLimit + 300});
        StepFrames(240);
        game::EnemyPlane* mini = level->MiniBossEnemyObj.Get()->GetComponent<game::EnemyPlane>();
        ASSERT_TRUE(mini->isOnGamePlay);
        belowTheBand(mini->Object(), "the mini boss", true);
        if (mission == 10) {
            mini->Health = 0;
            mini->SetDamageUI();
            StepFrames(2);
            engine::GameObject* container = level->BigBossEnemyObj.Get();
            engine::GameObject& main = *Scene().Get(container->GetTransform().GetChild(0));
            belowTheBand(main, "the main boss", true);
        }
        game::GameSceneUIManager::instance->GameHomeButtonClick();
        StepFrames(2);
    }

    Call("GameSceneUIManager.LevelButtonClick(1)");
    StepFrames(120);  // the plane's fly-in
    game::GameSceneUIManager& flow = *game::GameSceneUIManager::instance;
    engine::GameObject& plane =
        *flow.AllPlayerPlanesObj[size_t(game::GameManager::GetCurrentPlaneNo())].Get();
    const auto canvas = [](engine::Vec2 world) { return engine::DrawView{}.ToScreen(world); };
    float lowest = 0;  // the lowest the plane's pictures reach, on the canvas
    for (const engine::Vec2 corner :
         {engine::Vec2{-400, 600}, engine::Vec2{400, 600}, engine::Vec2{-400, -700}, engine::Vec2{400, -700},
          engine::Vec2{0, -700}, engine::Vec2{-400, -700}}) {
        const engine::Vec2 from = plane.GetTransform().Position();
        engine::Input::BeginFrame();
        engine::Input::Feed(engine::InputEvent::PointerDown(canvas(from)));
        StepFrames(1);
        for (int step = 1; step <= 10; ++step) {
            engine::Input::BeginFrame();
            engine::Input::Feed(
                engine::InputEvent::PointerMove(canvas(from + (corner - from) * (float(step) / 10))));
            StepFrames(1);
        }
        engine::Input::BeginFrame();
        engine::Input::Feed(engine::InputEvent::PointerUp(canvas(corner)));
        StepFrames(1);
        const engine::ScreenRect drawn = DrawnRect(plane);
        SCOPED_TRACE("the plane dragged toward (" + std::to_string(int(corner.x)) + ", " +
                     std::to_string(int(corner.y)) + ") is drawn at " + Describe(drawn));
        EXPECT_GE(drawn.y, band) << "under the HUD's top band";
        lowest = std::max(lowest, drawn.Bottom());
        for (const engine::ScreenRect& button : buttons) {
            EXPECT_FALSE(Overlap(drawn, button)) << "under a support button at " << Describe(button);
        }
    }
    EXPECT_GT(lowest, std::min(buttons[0].y, buttons[1].y) + 40)
        << "between the buttons the plane flies lower than their tops";
    KeepScreenshot("playfield-corner");
}

// Each campaign's level has a look of its own: its ground and its ground props are pictures no other
// campaign's level shows, and it has props along it (the clouds, tinted per campaign, are shared art).
TEST_F(ShippedScreens, EveryCampaignFliesOverGroundAndPropsOfItsOwn) {
    std::vector<std::set<std::string>> looks;
    for (int campaign = 0; campaign < game::GameManager::TotalCampaign; ++campaign) {
        std::vector<engine::SpriteRenderer*> sprites;
        Object("#level" + std::to_string(campaign))
            .GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
        std::set<std::string> look;
        int props = 0;
        for (const engine::SpriteRenderer* sprite : sprites) {
            const std::string& name = sprite->Sprite.name;
            if (name.starts_with("background_") || name.starts_with("prop_")) {
                look.insert(name);
                props += name.starts_with("prop_") ? 1 : 0;
            }
        }
        EXPECT_GE(props, 10) << "campaign " << campaign + 1;
        for (const std::set<std::string>& other : looks) {
            for (const std::string& name : look) {
                EXPECT_EQ(other.count(name), 0u) << name << " is in two campaigns";
            }
        }
        looks.push_back(look);
    }
}

// The later planes are bought and upgraded with what the enemies of the campaign they belong to drop
// (content/catalogue/README.md): the Falcon in campaign 2, the Thunderbolt in campaign 3, the
// Nighthawk and the Phoenix in campaigns 4 and 5, where normal enemies drop the four rare kinds.
TEST_F(ShippedScreens, LaterPlanesArePaidInWhatTheirCampaignDrops) {
    const game::ResourceDrops* drops = nullptr;
    for (engine::ObjectHandle root : Scene().Roots()) {
        if (const engine::GameObject* object = Scene().Get(root); object != nullptr && drops == nullptr) {
            drops = object->GetComponentInChildren<game::ResourceDrops>(true);
        }
    }
    ASSERT_NE(drops, nullptr);
    const std::vector<int32_t> rare{18, 19, 20, 21};
    const std::vector<const std::vector<int32_t>*> dropped{&drops->DessertLevelResources,
                                                           &drops->SnowLevelResources, &rare, &rare};
    const auto& planes = game::GamePlayManager::instance->AllPlane.Plane;
    ASSERT_EQ(planes.size(), 6u);
    for (size_t number = 2; number < planes.size(); ++number) {
        const game::Planes& plane = planes[number];
        const std::vector<int32_t>& kinds = *dropped[number - 2];
        std::vector<game::PlaneResourcesName> prices{plane.Upgrade.PlaneUpgradeType.PlaneBuy};
        for (game::PlaneStatistic statistic : game::kPlaneStatistics) {
            const auto& table = game::StatisticPriceTable(plane, statistic);
            prices.insert(prices.end(), table.begin(), table.end());
        }
        for (const game::PlaneResourcesName& price : prices) {
            const game::ResourceVector counts = price.ToArray();
            for (size_t kind = 0; kind < counts.size(); ++kind) {
                EXPECT_TRUE(counts[kind] == 0 ||
                            std::find(kinds.begin(), kinds.end(), int32_t(kind)) != kinds.end())
                    << plane.PlaneName << " asks for kind " << kind
                    << ", which its campaign's enemies do not drop";
            }
        }
    }
}

// The result panels tell the mission's score, its best score and the share kept, and list each resource
// gained by picture, name and count, packed two to a row with no holes for the kinds not gained.
TEST_F(ShippedScreens, ResultPanelsShowScoresKeptShareAndEachResourceGained) {
    constexpr int kSteel = 17;
    const struct {
        const char* status;
        float flown;  // fraction of the level
        int panel;
        std::string root, prefix, count, kept;
        std::vector<std::pair<int, std::string>> shown;  // kind, count label
    } cases[] = {
        {"Win",
         1.0f,
         6,
         "UI/MissionWon/Box",
         "Win",
         "Count",
         "60%",
         {{kWood, "006"}, {kIron, "003"}, {kSteel, "002"}}},
        {"Lose",
         0.7f,
         7,
         "UI/MissionLostRepair/Box",
         "Lose",
         "Kept",
         "30%",
         {{kWood, "003"}, {kIron, "002"}, {kSteel, "001"}}},
        {"Lose", 0.3f, 8, "UI/MissionLost/Box", "", "", "", {}},
    };
    const std::pair<const char*, const char*> names[] = {
        {"Wood", "wood"}, {"Iron", "iron"}, {"Steel", "steel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        GoHome();
        Call("GameSceneUIManager.CampaignLevelClick(0)");
        Call("GameSceneUIManager.LevelButtonClick(1)");
        StepFrames(2);
        game::LevelScrolling* level = game::LevelScrolling::instance;
        ASSERT_NE(level, nullptr);
        level->GetTransform().SetLocalPosition(
            {0, level->DownLimit + (level->UpperLimit - level->DownLimit) * c.flown});
        StepFrames(1);
        game::GamePlayManager& controller = *game::GamePlayManager::instance;
        std::fill(controller.CurrentMissionResources.begin(), controller.CurrentMissionResources.end(), 0);
        controller.CurrentMissionResources[kWood] = 10;
        controller.CurrentMissionResources[kIron] = 5;
        controller.CurrentMissionResources[kSteel] = 3;
        game::GameManager::HighScore = 1234;
        game::GameManager::isPlayerShield = true;  // nothing of the boss's fire ends the flight first
        controller.GameOver(c.status);
        StepFrames(4 * 60);
        ASSERT_TRUE(PanelShown(c.panel));
        StepFrames(1);  // the layout packs the shown cells
        KeepScreenshot("result-panel-" + std::to_string(c.panel));
        // The score counts on while the win's fireworks play: the panel shows the mission's final score.
        EXPECT_GE(game::GameManager::HighScore, 1234);
        EXPECT_EQ(Label(c.root + "/Stats/Score"), std::to_string(game::GameManager::HighScore));
        EXPECT_EQ(Label(c.root + "/Stats/Best"), std::to_string(game::GameManager::GetLevelBestScore(0, 1)));
        if (c.kept.empty()) {
            continue;
        }
        EXPECT_EQ(Label(c.root + "/Stats/Kept"), c.kept);
        const std::string cell = c.root + "/Salvage/" + c.prefix;
        for (int k = 0; k < 22; ++k) {
            const bool gained = k == kWood || k == kIron || k == kSteel;
            EXPECT_EQ(Active(cell + std::to_string(k)), gained) << k;
        }
        std::vector<engine::Vec2> slots;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            const auto& [kind, count] = c.shown[i];
            const std::string at = cell + std::to_string(kind);
            EXPECT_EQ(Label(at + "/Name"), names[i].first);
            EXPECT_EQ(Label(at + "/" + c.count), count);
            const auto* picture = Object(at + "/Icon").GetComponent<engine::Image>();
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture->Sprite.name.find(names[i].second), std::string::npos) << picture->Sprite.name;
            slots.push_back(Object(at).GetTransform().LocalPosition());
        }
        // Packed: the first two side by side in the top row, the third under the first.
        EXPECT_FLOAT_EQ(slots[0].y, slots[1].y);
        EXPECT_LT(slots[0].x, slots[1].x);
        EXPECT_FLOAT_EQ(slots[2].x, slots[0].x);
        EXPECT_LT(slots[2].y, slots[0].y);
        EXPECT_GT(slots[2].y, slots[0].y - 40);
    }
}

// The hangar's numbers read as a player reads them: statistic rows with at most two decimals, and a
// refused purchase with what is held against what is needed.
TEST_F(ShippedScreens, HangarNumbersAreForPeopleAndARefusedPurchaseShowsHaveAndNeed) {
    GoHome();
    Call("GameSceneUIManager.HangerButtonClick");
    const std::regex people(R"(-?\d+(\.\d{1,2})? \+ -?\d+(\.\d{1,2})?)");
    for (int plane = 0; plane < 6; ++plane) {
        Call("GameSceneUIManager.PlaneClick(" + std::to_string(plane) + ")");
        for (int row = 0; row < 6; ++row) {
            const std::string text = Label("#rowText" + std::to_string(row));
            EXPECT_TRUE(std::regex_match(text, people))
                << "plane " << plane << " row " << row << ": " << text;
        }
    }
    game::GameManager::Wood = 4;
    Call("GameSceneUIManager.PlaneBuyButtonClick(1)");
    ASSERT_TRUE(PanelShown(11));
    const std::regex haveNeed(R"(\d+ / \d+)");
    int rows = 0;
    for (int k = 0; k < 22; ++k) {
        const std::string row = "#buyRow" + std::to_string(k);
        if (!Active(row)) {
            continue;
        }
        ++rows;
        const std::string text = Label("#buyCount" + std::to_string(k));
        EXPECT_TRUE(std::regex_match(text, haveNeed)) << text;
        if (k == kWood) {
            EXPECT_EQ(text.substr(0, 4), "4 / ");
        }
    }
    EXPECT_GT(rows, 0);
    KeepScreenshot("purchase-refused");

    // An upgrade's price likewise: its rows read "held / needed".
    Call("GameSceneUIManager.PlaneClick(0)");
    Call("GameSceneUIManager.PlanUpgradeButtonClick(0)");
    ASSERT_TRUE(PanelShown(10));
    EXPECT_TRUE(std::regex_match(Label("#costText"), people)) << Label("#costText");
    rows = 0;
    for (int k = 0; k < 22; ++k) {
        const std::string count = "#costCount" + std::to_string(k);
        if (Active(count)) {
            ++rows;
            EXPECT_TRUE(std::regex_match(Label(count), haveNeed)) << Label(count);
        }
    }
    EXPECT_GT(rows, 0);
    KeepScreenshot("upgrade-cost");
}

// A trade notice that comes during a mission waits for the result panel: neither the HUD nor the pause
// panel shows it, the result panel does. The player was seen before (their last seen entry is in the
// data directory), so the first look at their log finds the sale.
TEST_F(ShippedScreens, TradeToastsWaitDuringAMissionUntilTheResultPanel) {
    const json sold = {{"id", "0002"},
                       {"action", "Sold"},
                       {"auctionItem", {{"quantity", "3"}, {"gameItem", {{"itemName", "Titanium"}}}}},
                       {"timestamp", "2026-12-24T10:00:00Z"}};
    LogSinceLastSeen(json::array({sold, {{"id", "0001"}, {"action", "Create-Auction"}}}));
    GoHome();
    Call("GameSceneUIManager.CampaignLevelClick(0)");
    Call("GameSceneUIManager.LevelButtonClick(1)");
    StepFrames(2);
    ASSERT_TRUE(PanelShown(4));
    game::GameManager::isPlayerShield = true;  // nothing ends the flight before the steps below do
    // Signed in now: the notifier reads the log at once.
    Halvorn::AuctionHouse::Instance()->graphApi.SetAccessToken("token-1");
    game::GameManager::UserID = "player-1";
    Halvorn::TradeNotifier* notifier = Object("TradeNotices").GetComponent<Halvorn::TradeNotifier>();
    ASSERT_NE(notifier, nullptr);

    const struct {
        const char* what;
        std::function<void()> step;
        int frames;
        bool toastShown;
    } phases[] = {
        {"the HUD, after the log was read", [] {}, 60, false},
        {"paused", [&] { Call("GameSceneUIManager.PauseBtnClick"); }, 60, false},
        {"resumed", [&] { Call("GameSceneUIManager.ResumeGameBtnClick"); }, 60, false},
        {"the result panel", [] { game::GamePlayManager::instance->GameOver("Lose"); }, 4 * 60, true},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.what);
        phase.step();
        StepFrames(phase.frames);
        EXPECT_EQ(notifier->UnseenCount(), 1);
        EXPECT_EQ(Active("TradeNotices/Toast"), phase.toastShown);
        EXPECT_EQ(notifier->QueuedToasts(), phase.toastShown ? 0u : 1u);
    }
    EXPECT_TRUE(PanelShown(7) || PanelShown(8));
    EXPECT_EQ(Label("TradeNotices/Toast/Text"), "Sold 3 Titanium");
    StepFrames(1);
    KeepScreenshot("trade-toast-on-result-panel");
}

// Signing out ends the trade notices of that player on this device: their toast and Logs count go at
// once and their log is not read again, although the game keeps their token until the next sign-in.
TEST_F(ShippedScreens, SigningOutEndsThePlayersTradeNotices) {
    const json sold = {{"id", "0002"},
                       {"action", "Sold"},
                       {"auctionItem", {{"quantity", "3"}, {"gameItem", {{"itemName", "Titanium"}}}}}};
    LogSinceLastSeen(json::array({{{"id", "0003"}, {"action", "Out-Bid"}}, sold}));
    GoHome();
    Halvorn::TradeNotifier* notifier = Object("TradeNotices").GetComponent<Halvorn::TradeNotifier>();
    ASSERT_NE(notifier, nullptr);
    notifier->pollSeconds = 1.0f;  // a poll a second: a watch that went on would show within the wait below
    notifier->Start();
    Halvorn::AuctionHouse::Instance()->graphApi.SetAccessToken("token-1");
    game::GameManager::AccessToken = "token-1";
    game::GameManager::UserID = "player-1";
    StepFrames(10);
    ASSERT_TRUE(Active("TradeNotices/Toast"));
    ASSERT_EQ(notifier->UnseenCount(), 2);
    ASSERT_EQ(notifier->QueuedToasts(), 1u);
    const auto logReads = [this] {
        return std::count_if(requests_.begin(), requests_.end(), [](const std::string& body) {
            return body.find("getMyLogUpdates") != std::string::npos;
        });
    };

    Call(
        "UserAuth.LogoutClick");  // the user pool is not there: the sign-out ends on this device all the same
    StepFrames(5);
    ASSERT_TRUE(Active("Halvorn/Screens/SignIn"));
    EXPECT_FALSE(Active("TradeNotices/Toast"));
    EXPECT_EQ(notifier->UnseenCount(), 0);
    EXPECT_EQ(notifier->QueuedToasts(), 0u);
    const auto readsAtSignOut = logReads();
    StepFrames(5 * 60);
    EXPECT_EQ(logReads(), readsAtSignOut);
    EXPECT_EQ(game::GameManager::AccessToken, "token-1");  // kept until the next sign-in overwrites it
}

// The sell form's price chart says what it shows: that it is loading until the answer comes, that the
// history is unavailable when the service is not there, that nothing sold, or the prices of the sales.
TEST_F(ShippedScreens, ThePriceChartSaysWhetherItIsLoadingEmptyOrUnavailable) {
    const std::string chart = "Halvorn/Screens/Tabbed/SellItemPanel/Chart/";
    const json oneSale = {{"itemId", "wood"},
                          {"days", 30},
                          {"sales", 1},
                          {"units", 2},
                          {"lowest", 4},
                          {"median", 4},
                          {"highest", 4},
                          {"buckets", json::array({{{"day", "2026-12-24"},
                                                    {"sales", 1},
                                                    {"units", 2},
                                                    {"lowest", 4},
                                                    {"median", 4},
                                                    {"highest", 4}}})}};
    const json nothingSold = {
        {"itemId", "wood"}, {"days", 30}, {"sales", 0}, {"units", 0}, {"buckets", json::array()}};
    const struct {
        const char* what;
        std::optional<json> history;  // none: the service does not answer
        const char* note;
        const char* median;
    } cases[] = {
        {"the service is not there", std::nullopt, "Price history unavailable", ""},
        {"nothing sold", nothingSold, "No sales in the last 30 days", ""},
        {"one sale", oneSale, "", "Median 4"},
    };
    Halvorn::UIManager::instance->OpenTabPanel();
    Object("Halvorn/Screens/Tabbed/SellItemPanel").SetActive(true);
    StepFrames(3);
    auto* priceChart =
        Object("Halvorn/Screens/Tabbed/SellItemPanel/Chart").GetComponent<Halvorn::PriceChart>();
    ASSERT_NE(priceChart, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers_.erase("getPriceHistory");
        if (c.history) {
            AnswerGraphQL("getPriceHistory", {{"data", {{"getPriceHistory", *c.history}}}});
        }
        priceChart->Load("wood");
        EXPECT_EQ(Label(chart + "Empty"), "Loading…");
        StepFrames(5);
        EXPECT_EQ(Label(chart + "Empty"), c.note);
        EXPECT_EQ(Label(chart + "Median"), c.median);
    }
}

// A start with an access-token file is signed in: like a sign-in through the form it leaves the
// marketplace's splash and sign-in screens for the home screen (they stayed up, and only a script could
// get past them), and it asks for no profile of its own; the game's first inventory fetch does.
class TokenFileStart : public ShippedScreens {
  protected:
    TokenSignIn signIn_{"eyJ.token.file"};  // outlives the scene reset of TearDown
};

TEST_F(TokenFileStart, ShowsHomeNotTheSignInScreens) {
    engine_.AddSystem(signIn_);
    StepFrames(3);
    EXPECT_EQ(game::GameManager::AccessToken, "eyJ.token.file");
    EXPECT_TRUE(Active("UI/Home"));
    EXPECT_FALSE(Active("Halvorn/Screens/Splash"));
    EXPECT_FALSE(Active("Halvorn/Screens/SignIn"));
    EXPECT_FALSE(Active("Halvorn/Screens/Tabbed"));
}

}  // namespace
}  // namespace app::testing
