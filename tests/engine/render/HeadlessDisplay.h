// HeadlessDisplay: a test fixture with one headless display and graphics for the whole suite, an
// engine with an empty scene per test, and helpers to draw a frame and read canvas pixels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"

namespace engine::testing {

class HeadlessDisplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new active root object in the test's scene.
    GameObject& MakeObject(const char* name, Vec2 position = {}, ObjectHandle parent = {});
    // Draws the scene into the canvas (camera background, then renderers) and reads it back.
    CanvasPixels DrawFrame();

    // Writes a solid-coloured PNG into the suite's art folder under `name`.
    static void WriteSolidPng(const std::string& name, int width, int height, Pixel color);
    // A square PNG of `frame` colour `border` pixels wide around a `center` colour.
    static void WriteFramedPng(const std::string& name, int size, int border, Pixel frame, Pixel center);
    static std::filesystem::path ArtFolder();

    static Display& GetDisplay() { return *display_; }
    static Graphics& GetGraphics() { return *graphics_; }

    Engine engine_;
    Scene* scene_ = nullptr;

  private:
    static inline std::unique_ptr<Display> display_;
    static inline std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<ScopedGraphics> scoped_;
};

// Whether two pixels differ by at most `tolerance` per channel (scaling and blending round).
bool Near(Pixel a, Pixel b, int tolerance = 3);

}  // namespace engine::testing
