// HeadlessDisplay: the shared headless display of the render and UI tests.
#include "HeadlessDisplay.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderPass.h"

namespace engine::testing {

// Opens one headless display with its graphics for a whole suite and gives each test a new scene
// in its own engine. The graphics object is built on the display and the art folder, so the folder
// and display come first in set-up, and teardown releases the graphics before the display. The PNG
// helpers write into that same folder, whose name carries the process id to keep parallel test
// processes apart.
std::filesystem::path HeadlessDisplay::ArtFolder() {
    return std::filesystem::temp_directory_path() / ("skyward_render_art_" + std::to_string(getpid()));
}

void HeadlessDisplay::SetUpTestSuite() {
    std::filesystem::create_directories(ArtFolder());
    IoResult<std::unique_ptr<Display>> opened = Display::Open({.headless = true});
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    display_ = std::move(opened.Value());
    graphics_ = std::make_unique<Graphics>(*display_, ArtFolder());
}

void HeadlessDisplay::TearDownTestSuite() {
    graphics_.reset();
    display_.reset();
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the suite.
    std::filesystem::remove_all(ArtFolder(), ignored);
}

void HeadlessDisplay::SetUp() {
    ASSERT_NE(graphics_, nullptr);
    scoped_ = std::make_unique<ScopedGraphics>(*graphics_);
    scene_ = &engine_.ResetScene("Test");
}

void HeadlessDisplay::TearDown() {
    scoped_.reset();
}

GameObject& HeadlessDisplay::MakeObject(const char* name, Vec2 position, ObjectHandle parent) {
    GameObject& object = *scene_->Get(scene_->CreateObject(name, parent));
    object.GetTransform().SetPosition(position);
    return object;
}

// Draws without stepping the engine, so the frame shows the scene just as the test left it.
// Without a main camera the background is opaque black.
CanvasPixels HeadlessDisplay::DrawFrame() {
    const Camera* camera = Camera::Main(*scene_);
    display_->BeginFrame(camera != nullptr ? camera->BackgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
    Canvas canvas(display_->Renderer());
    RenderPass pass;
    pass.Draw(*scene_, canvas);
    IoResult<CanvasPixels> pixels = display_->ReadCanvas();
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // so a failed read is recorded here and yields empty pixels.
    EXPECT_TRUE(pixels.Ok());
    return pixels.Ok() ? std::move(pixels.Value()) : CanvasPixels{};
}

namespace {

// A saved surface is freed here, so the caller must not use it again. The parent folder is created
// first, which lets an image name contain subfolders.
void SavePng(SDL_Surface* surface, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

}  // namespace

void HeadlessDisplay::WriteFramedPng(const std::string& name, int size, int border, Pixel frame,
                                     Pixel center) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, frame.r, frame.g, frame.b, frame.a));
    // A size of 30 with a border of 10 leaves a 10x10 centre at (10, 10). The border must be less
    // than half the size for a centre to remain.
    const SDL_Rect inner{border, border, size - 2 * border, size - 2 * border};
    SDL_FillRect(surface, &inner, SDL_MapRGBA(surface->format, center.r, center.g, center.b, center.a));
    SavePng(surface, ArtFolder() / (name + ".png"));
}

void HeadlessDisplay::WriteSolidPng(const std::string& name, int width, int height, Pixel color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    SavePng(surface, ArtFolder() / (name + ".png"));
}

bool Near(Pixel a, Pixel b, int tolerance) {
    // The tolerance is inclusive: with 3, channel values 250 and 253 match but 250 and 254 do not.
    // Alpha is compared like the colours.
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace engine::testing
