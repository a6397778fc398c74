// ShippedMarketplace: the whole game scene as shipped (content/scene/Main.json with content/templates),
// headless, against the real local marketplace service started once for the suite. A test makes players
// with the service's development command, signs one in by access token as the token file does (with or
// without the first profile request), opens the marketplace from the bottom bar and then works its
// screens as a player would: clicks on the shipped buttons and tabs, typing into the shipped fields one
// character at a time, leaving a field. Waits run frames until the screens show what is expected.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/AppComponents.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "game/mission/GamePlayManager.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/TradeScreens.h"
#include "marketplace/screens/UIManager.h"
#include "tests/e2e/EngineFrames.h"
#include "tests/e2e/MarketplaceServiceTest.h"
#include "tests/e2e/ShippedScene.h"

namespace e2e {

class ShippedMarketplace : public EngineFrames<MarketplaceServiceTest> {
  protected:
    static inline const std::string kTabbed = "Halvorn/Screens/Tabbed/";

    void SetUp() override {
        ServicesPerSuite::SetUp();
        if (Missing()) {
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyward-shipped-market-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        game::GameManager::ResetToInitialValues();
        ASSERT_NO_FATAL_FAILURE(LoadShippedScene(engine_, http_, root_, services_->BaseUrl()));
        Frames(2);
    }

    void TearDown() override {
        engine_.ResetScene();
        engine::CloseAppStorage();
        game::GameManager::ResetToInitialValues();
        std::error_code ignored;
        if (!root_.empty()) {
            std::filesystem::remove_all(root_, ignored);
        }
    }

    // A new player of the service with `items` units of every item of the game.
    DevPlayer MakePlayer(const std::string& name, int items = 20) {
        std::string problem;
        std::optional<DevPlayer> player = services_->Player(name, items, problem);
        EXPECT_TRUE(player) << problem;
        return player.value_or(DevPlayer{});
    }

    // Hands the player's token over as the token file does. With `requestProfile` the first profile is
    // asked for as a sign-in asks for it, and awaited; without, no profile is held yet.
    void SignInByToken(const DevPlayer& player, bool requestProfile) {
        Halvorn::AuctionHouse& house = *Halvorn::AuctionHouse::Instance();
        house.graphApi.SetAccessToken(player.token);
        game::GameManager::AccessToken = player.token;
        Halvorn::UIManager& shell = Shell();
        shell.OpenTabPanel();
        shell.CloseAuctionHouse();
        if (requestProfile) {
            house.StartTask(house.GetMyProfile([](const std::optional<Halvorn::Profile>&) {}));
            ASSERT_TRUE(RunUntil([&shell] { return shell._profile.has_value(); }));
        }
        ASSERT_TRUE(Settled());
    }

    // The bottom bar's marketplace button unless the marketplace is open, then the tab at `tab` ("BuyTab",
    // "SellTab", ...).
    void OpenMarketTab(const std::string& tab) {
        if (!Shown(kTabbed + "Header")) {
            Click("UI/BottomBar/Button3");
        }
        ASSERT_TRUE(Shown(kTabbed + "Header")) << "the marketplace did not open";
        Click(kTabbed + tab);
        ASSERT_TRUE(Settled());
    }

    engine::GameObject* Find(const std::string& path) {
        return engine_.GetScene().Get(engine_.GetScene().Find(path));
    }
    engine::GameObject& Must(const std::string& path) {
        engine::GameObject* object = Find(path);
        if (object == nullptr) {
            ADD_FAILURE() << "no object at " << path;
            throw std::runtime_error("no object at " + path);  // ends the test here
        }
        return *object;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string Text(const std::string& path) {
        engine::GameObject* object = Find(path);
        const engine::TextLabel* label =
            object != nullptr ? object->GetComponent<engine::TextLabel>() : nullptr;
        return label != nullptr ? label->Text : "<no label at " + path + ">";
    }
    std::string FieldText(const std::string& path) {
        engine::GameObject* object = Find(path);
        const engine::TextInput* input =
            object != nullptr ? object->GetComponent<engine::TextInput>() : nullptr;
        return input != nullptr ? input->Text : "<no field at " + path + ">";
    }
    // A tap on the button or tab at `path`, as the player's finger gives it (the blocker is not up).
    void Click(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ClickOn(*object);
    }
    // The object at `path` below `row` (a list row, a popup), or none.
    engine::GameObject* Below(const engine::GameObject& row, const std::string& path) {
        return engine_.GetScene().Get(row.GetTransform().Find(path));
    }
    std::string TextBelow(const engine::GameObject& row, const std::string& path) {
        const engine::GameObject* object = Below(row, path);
        const engine::TextLabel* label =
            object != nullptr ? object->GetComponent<engine::TextLabel>() : nullptr;
        return label != nullptr ? label->Text : "<no label at " + path + ">";
    }
    void ClickBelow(const engine::GameObject& row, const std::string& path) {
        engine::GameObject* object = Below(row, path);
        ASSERT_NE(object, nullptr) << path;
        ClickOn(*object);
    }
    void ClickOn(engine::GameObject& object) {
        const std::string path = PathOf(object);
        ASSERT_TRUE(object.ActiveInHierarchy()) << path << " is not on screen";
        ASSERT_FALSE(Halvorn::APIManager::Instance()->IsInputBlocked()) << "blocked: " << path;
        if (engine::Button* button = object.GetComponent<engine::Button>()) {
            button->Click();
        } else if (engine::Toggle* toggle = object.GetComponent<engine::Toggle>()) {
            toggle->OnPointerClick({});
        } else {
            FAIL() << "no button or tab at " << path;
        }
        Frames(1);
    }
    // Focuses the field at `path`, empties it, types `text` one character at a time and, with `leave`,
    // leaves the field (as Enter or a tap elsewhere does).
    void Type(const std::string& path, const std::string& text, bool leave = true) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        engine::TextInput* input = object->GetComponent<engine::TextInput>();
        ASSERT_NE(input, nullptr) << path;
        input->OnFocus();
        while (!input->Text.empty()) {
            input->OnKey(engine::EditKey::End);
            input->OnKey(engine::EditKey::Backspace);
        }
        for (char c : text) {
            input->OnTextEntered(std::string(1, c));
            Frames(1);
        }
        if (leave) {
            input->OnBlur();
            Frames(1);
        }
    }
    // The children of the list content at `path` that are shown.
    std::vector<engine::GameObject*> Rows(const std::string& content) {
        std::vector<engine::GameObject*> rows;
        engine::GameObject* list = Find(content);
        if (list == nullptr) {
            return rows;
        }
        for (const engine::ObjectHandle child : list->GetTransform().Children()) {
            engine::GameObject* row = engine_.GetScene().Get(child);
            if (row != nullptr && row->ActiveSelf() && !row->IsBeingDestroyed()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // The path of `object` from the scene root.
    std::string PathOf(const engine::GameObject& object) {
        std::string path = object.Name();
        for (engine::ObjectHandle up = object.GetTransform().Parent();
             engine::GameObject* parent = engine_.GetScene().Get(up); up = parent->GetTransform().Parent()) {
            path = parent->Name() + "/" + path;
        }
        return path;
    }

    engine::Engine& SteppedEngine() override { return engine_; }
    Halvorn::UIManager& Shell() { return *Halvorn::UIManager::instance; }
    Halvorn::APIManager& Api() { return *Halvorn::APIManager::Instance(); }

    std::filesystem::path root_;
    engine::HttpPollSystem http_;
    engine::Engine engine_;
};

}  // namespace e2e
