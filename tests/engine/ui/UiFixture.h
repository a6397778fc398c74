// UiFixture: an engine with an empty scene, a UI event system, and helpers to place widgets (an Image
// for their look and hit area plus the widget) and to press, drag, type and click by canvas points.
// World (0, 0) is canvas (270, 480); world y is up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/UiEventSystem.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override { scene_ = &engine_.ResetScene("Ui"); }
    // The scene goes first, while the test's own members (listener targets) still live.
    void TearDown() override { engine_.ResetScene(); }

    GameObject& MakeObject(const std::string& name, Vec2 position = {}, ObjectHandle parent = {}) {
        GameObject& object = *scene_->Get(scene_->CreateObject(name, parent));
        object.GetTransform().SetPosition(position);
        return object;
    }
    Image& MakePanel(const std::string& name, Vec2 position, Vec2 size, ObjectHandle parent = {}) {
        auto& image = MakeObject(name, position, parent).AddComponent<Image>();
        image.Size = size;
        return image;
    }
    template <class W>
    W& MakeWidget(const std::string& name, Vec2 position = {}, Vec2 size = {200, 60},
                  ObjectHandle parent = {}) {
        return MakePanel(name, position, size, parent).Object().template AddComponent<W>();
    }

    static Vec2 Canvas(Vec2 world) { return {world.x + 270.0f, 480.0f - world.y}; }
    void Down(Vec2 world) { ui_.Route(*scene_, InputEvent::PointerDown(Canvas(world))); }
    void Move(Vec2 world) { ui_.Route(*scene_, InputEvent::PointerMove(Canvas(world))); }
    void Up(Vec2 world) { ui_.Route(*scene_, InputEvent::PointerUp(Canvas(world))); }
    void Tap(Vec2 world) {
        Down(world);
        Up(world);
    }
    void Type(const std::string& text) { ui_.Route(*scene_, InputEvent::Text(text)); }
    void Press(EditKey key) { ui_.Route(*scene_, InputEvent::Press(key)); }
    void Wheel(Vec2 world, float notches) { ui_.Route(*scene_, InputEvent::Wheel(Canvas(world), notches)); }
    void Frame() { engine_.Step(1.0 / 60.0); }

    Engine engine_;
    Scene* scene_ = nullptr;
    UiEventSystem ui_;
};

}  // namespace engine::testing
