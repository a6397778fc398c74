// ShippedGame: the shipped content loaded as the executable loads it.
#include "tests/app/ShippedGame.h"

#include <cstdlib>

#include "app/AppComponents.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/config/Settings.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawView.h"
#include "engine/render/Image.h"
#include "engine/render/RenderPass.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiActions.h"
#include "game/state/GameManager.h"

namespace app::testing {
namespace {

const std::filesystem::path kContent = SKYWARD_CONTENT_DIR;

// "#id" finds the object authored with that id; anything else is a path from the scene root.
engine::ObjectHandle FindObject(const engine::Scene& scene, std::string_view path) {
    return path.starts_with('#') ? scene.FindById(path.substr(1)) : scene.Find(path);
}

}  // namespace

// A failed assertion here only leaves graphics_ null; SetUp checks for that before using it.
void ShippedGame::SetUpTestSuite() {
    // The last argument 0 keeps a driver already set in the environment. Both variables must be
    // set before the display opens.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto opened = engine::Display::Open({.headless = true});
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    display_ = std::move(opened.Value());
    graphics_ = std::make_unique<engine::Graphics>(*display_, kContent / "art");
}

void ShippedGame::TearDownTestSuite() {
    // The graphics were built on *display_, so they go first.
    graphics_.reset();
    display_.reset();
}

void ShippedGame::SetUp() {
    ASSERT_NE(graphics_, nullptr);
    previousSink_ =
        engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    // Storage is process-wide: whatever is open is closed before this test's own temporary
    // directory is opened.
    engine::CloseAppStorage();
    ASSERT_TRUE(engine::OpenAppStorage(data_.Path()).Ok());
    game::GameManager::ResetToInitialValues();
    engine::SettingsSources sources;
    sources.defaultsDir = kContent / "settings";
    // Answers that no variable is set, so the machine's environment cannot change the settings
    // under test.
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    engine::Settings::Current() = engine::Settings{};
    // Load returns an optional that holds a value only on failure.
    ASSERT_FALSE(engine::Settings::Load(sources, engine::Settings::Current()).has_value());
    engine::SetContentFolder(kContent);
    useGraphics_ = std::make_unique<engine::ScopedGraphics>(*graphics_);
    useHttp_ = std::make_unique<engine::ScopedHttpClient>(http_);
    audio_ = std::make_unique<engine::AudioSystem>(std::make_unique<engine::RecordingAudioBackend>(),
                                                   kContent / "sounds");
    fake_->SetHandler([this](const engine::HttpRequest& request) {
        // Recorded before an answer is looked up, so requests that fail are counted too.
        requests_.push_back(request.body);
        // The first key found anywhere in the body wins, in the map's alphabetical order. A key
        // that is a prefix of another is tried first: "getMyLog" would also catch
        // "getMyLogUpdates". Answers are looked up at request time, so a test may change them
        // between frames.
        for (const auto& [operation, body] : answers_) {
            if (request.body.find(operation) != std::string::npos) {
                return engine::FakeHttpReply::Answer(200, body);
            }
        }
        return engine::FakeHttpReply::Fail(engine::HttpFailure::Connection);
    });

    engine_.AddSystem(poll_);
    RegisterAllComponents(engine_.Registry());
    ASSERT_TRUE(engine::AnimationLibrary::Current().LoadFolder(kContent / "animations").Ok());
    const engine::ContentStatus loaded =
        engine_.LoadContent(kContent / "templates", kContent / "scene" / "Main.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    StepFrames(1);
}

void ShippedGame::TearDown() {
    // The scene is emptied while the HTTP client, audio and graphics are still in place for its
    // objects.
    engine_.ResetScene("Empty");
    useHttp_.reset();
    audio_.reset();
    useGraphics_.reset();
    game::GameManager::ResetToInitialValues();
    engine::CloseAppStorage();
    engine::SetLogSink(std::move(previousSink_));
}

// A second call for the same operation replaces its answer.
void ShippedGame::AnswerGraphQL(const std::string& operation, const nlohmann::json& body) {
    answers_[operation] = body.dump();
}

// Time moves in fixed steps whatever the real clock says: 60 frames are one second of play. Zero
// or a negative count does nothing.
void ShippedGame::StepFrames(int frames) {
    for (; frames > 0; --frames) {
        engine_.Step(kFrame);
    }
}

engine::GameObject& ShippedGame::Object(std::string_view path) {
    engine::GameObject* object = Scene().Get(FindObject(Scene(), path));
    if (object == nullptr) {
        ADD_FAILURE() << "no object at " << path;
        static engine::GameObject* none = nullptr;
        return *none;
    }
    return *object;
}

// An object under an inactive parent counts as inactive. A missing one fails the test and reads as
// false.
bool ShippedGame::Active(std::string_view path) {
    engine::GameObject* object = Scene().Get(FindObject(Scene(), path));
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->ActiveInHierarchy();
}

std::string ShippedGame::Label(std::string_view path) {
    const engine::TextLabel* label = Object(path).GetComponent<engine::TextLabel>();
    EXPECT_NE(label, nullptr) << path;
    return label != nullptr ? label->Text : std::string();
}

// Calls the button component directly, without feeding a pointer event.
void ShippedGame::Click(std::string_view path) {
    engine::Button* button = Object(path).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << "no button at " << path;
    button->Click();
}

void ShippedGame::Call(std::string_view binding) {
    EXPECT_TRUE(engine::UiActions::Invoke(binding)) << binding;
}

// Draws without stepping the engine, so no game time passes between two calls. Without a main
// camera the background is opaque black.
engine::CanvasPixels ShippedGame::DrawFrame() {
    const engine::Camera* camera = engine::Camera::Main(Scene());
    display_->BeginFrame(camera != nullptr ? camera->BackgroundColor : engine::Color{0, 0, 0, 1});
    engine::Canvas canvas(display_->Renderer());
    engine::RenderPass pass;
    pass.Draw(Scene(), canvas);
    // Pixels are read back only after the pass has drawn into the canvas.
    auto pixels = display_->ReadCanvas();
    EXPECT_TRUE(pixels.Ok());
    return pixels.Ok() ? std::move(pixels.Value()) : engine::CanvasPixels{};
}

void ShippedGame::KeepScreenshot(const std::string& name) {
    // Draws for its effect on the canvas and drops the returned pixels; "resources" is then saved
    // as shipped-resources.png.
    DrawFrame();
    const engine::IoStatus saved = display_->SaveScreenshot("shipped-" + name + ".png");
    EXPECT_TRUE(saved.Ok()) << saved.Error();
}

engine::ScreenRect ShippedGame::ImageRect(std::string_view path) {
    const engine::Image* image = Object(path).GetComponent<engine::Image>();
    EXPECT_NE(image, nullptr) << path;
    return image != nullptr ? image->ScreenBounds(engine::DrawView{}) : engine::ScreenRect{};
}

// Measures the rendered text, not the label's box; tests draw a frame first so that the text is
// laid out.
engine::ScreenRect ShippedGame::TextRect(std::string_view path) {
    engine::TextLabel* label = Object(path).GetComponent<engine::TextLabel>();
    EXPECT_NE(label, nullptr) << path;
    return label != nullptr ? label->TextRect(engine::DrawView{}) : engine::ScreenRect{};
}

// Matches part of a line, case-sensitively, among those logged since SetUp installed the sink,
// loading included.
bool ShippedGame::Logged(std::string_view text) const {
    for (const std::string& line : log_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace app::testing
