// skyward: the game's executable. Reads the command line and settings, opens the data directory,
// the display and the sound device, registers every component, loads the content and runs the frame
// loop, windowed or headless. Content and option problems end the run with one line and status 2.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/AppOptions.h"
#include "app/Autopilot.h"
#include "app/ContentLocation.h"
#include "app/FrameStats.h"
#include "app/ScriptDriver.h"
#include "app/TokenSignIn.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerBackend.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLoop.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Display.h"
#include "engine/render/DisplaySystem.h"
#include "engine/render/Graphics.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageLog.h"
#include "engine/ui/UiEventSystem.h"
#include "game/state/GameManager.h"

namespace {

constexpr int kContentOrUsageError = 2;
constexpr int kRuntimeError = 1;

int Fail(int status, const std::string& line) {
    std::cerr << "skyward: " << line << '\n';
    return status;
}

// Headless runs use SDL's dummy drivers unless the caller chose others.
void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed =
        app::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc),
                             app::DefaultContentDir(SKYWARD_INSTALLED_CONTENT_DIR, SKYWARD_CONTENT_DIR));
    if (const auto* error = std::get_if<app::OptionsError>(&parsed)) {
        return Fail(kContentOrUsageError, error->message + "\n" + app::kUsage);
    }
    const app::AppOptions& options = std::get<app::AppOptions>(parsed);
    const auto scriptText = app::ScriptText(options.script);
    if (const auto* error = std::get_if<app::ScriptError>(&scriptText)) {
        return Fail(kContentOrUsageError, error->message);
    }
    const auto script = app::ParseScript(std::get<std::string>(scriptText));
    if (const auto* error = std::get_if<app::ScriptError>(&script)) {
        return Fail(kContentOrUsageError, error->message);
    }
    std::vector<app::AutoplayMission> autoplay;
    if (!options.autoplay.empty()) {
        auto parsedAutoplay = app::ParseAutoplay(options.autoplay);
        if (const auto* error = std::get_if<app::AutoplayError>(&parsedAutoplay)) {
            return Fail(kContentOrUsageError, error->message);
        }
        autoplay = std::get<std::vector<app::AutoplayMission>>(std::move(parsedAutoplay));
    }
    const auto pilot = app::ParsePilot(options.pilot);
    if (const auto* error = std::get_if<app::AutoplayError>(&pilot)) {
        return Fail(kContentOrUsageError, error->message);
    }
    std::string accessToken;
    if (options.accessTokenFile) {
        auto token = app::ReadAccessTokenFile(*options.accessTokenFile);
        if (const auto* error = std::get_if<app::TokenFileError>(&token)) {
            return Fail(kContentOrUsageError, error->message);
        }
        accessToken = std::get<std::string>(std::move(token));
    }
    std::ofstream statsStream;
    if (options.statsFile) {
        statsStream.open(*options.statsFile, std::ios::trunc);
        if (!statsStream) {
            return Fail(kContentOrUsageError, "cannot write the stats file " + options.statsFile->string());
        }
    }
    if (options.headless) {
        UseDummyDrivers();
    }
    engine::SetStorageLogSink([](std::string_view line) { engine::LogWarning(line); });

    engine::SettingsSources sources;
    sources.defaultsDir = options.contentDir / "settings";
    sources.userFile = options.settingsFile;
    if (const auto error = engine::Settings::Load(sources, engine::Settings::Current())) {
        return Fail(kContentOrUsageError, error->Describe());
    }

    const std::filesystem::path dataDir = options.dataDir.value_or(engine::DataDirectory::DefaultPath());
    if (const engine::IoStatus opened = engine::OpenAppStorage(dataDir); !opened) {
        return Fail(kContentOrUsageError,
                    "the data directory " + dataDir.string() + " cannot be used: " + opened.Error());
    }
    engine::SetContentFolder(options.contentDir);

    auto display = engine::Display::Open({.headless = options.headless});
    if (!display) {
        return Fail(kRuntimeError, "cannot open the display: " + display.Error());
    }
    engine::Graphics graphics(*display.Value(), options.contentDir / "art");
    engine::ScopedGraphics currentGraphics(graphics);
    engine::AudioSystem audio(std::make_unique<engine::MixerBackend>(), options.contentDir / "sounds");

    // The systems outlive the engine that calls them.
    engine::UiEventSystem ui;
    engine::DisplaySystem displaySystem(graphics);
    displaySystem.SetInputRouter(&ui);
    engine::HttpPollSystem http;
    engine::Engine* running = nullptr;  // the engine below, once it is built
    app::ScriptHooks scriptHooks;
    scriptHooks.inject = [&displaySystem, &running](const engine::InputEvent& event) {
        displaySystem.Inject(*running, event);
    };
    // Every frame is drawn in a window, and headless with --draw or --screenshot; other headless runs
    // draw nobody's frames: a script's screenshots and moving: conditions draw the scene when they need it.
    const bool drawEveryFrame = !options.headless || options.screenshot || options.draw;
    displaySystem.DrawEveryFrame(drawEveryFrame);
    scriptHooks.screenshot = [&display, &displaySystem, &running,
                              drawEveryFrame](const std::filesystem::path& file) {
        if (!drawEveryFrame) {
            displaySystem.DrawNow(*running);
        }
        const engine::IoStatus saved = display.Value()->SaveScreenshot(file.string());
        return saved ? std::string() : saved.Error();
    };
    scriptHooks.draw = [&display, &displaySystem, &running]() -> std::optional<engine::CanvasPixels> {
        displaySystem.DrawNow(*running);
        auto pixels = display.Value()->ReadCanvas();
        return pixels ? std::optional<engine::CanvasPixels>(std::move(pixels.Value())) : std::nullopt;
    };
    scriptHooks.inWallTime = [] {
        return engine::HttpClient::Current().Pending() > 0 || !game::GameManager::isGamePlayRunning;
    };
    scriptHooks.ui = &ui;
    scriptHooks.out = &std::cout;
    app::ScriptDriver scriptDriver(std::get<std::vector<app::ScriptStep>>(script), scriptHooks);
    app::FrameStats frameStats(statsStream);
    app::TokenSignIn tokenSignIn(accessToken);
    engine::Engine engine;
    running = &engine;
    app::RegisterAllComponents(engine.Registry());
    // First, so its frame start is taken before every other system's work.
    if (options.statsFile) {
        engine.AddSystem(frameStats);
    }
    // A headless autoplay run with no script leaves the display out: nobody sees the frames, and drawing
    // is most of a frame's cost. --draw keeps the drawing, so a soak run times whole frames.
    if (drawEveryFrame || autoplay.empty() || !std::get<std::vector<app::ScriptStep>>(script).empty()) {
        engine.AddSystem(displaySystem);
    }
    engine.AddSystem(http);
    engine.AddSystem(scriptDriver);
    if (options.accessTokenFile) {
        engine.AddSystem(tokenSignIn);
    }
    app::Autopilot autopilot(autoplay, std::cout, std::get<app::Pilot>(pilot));
    if (!autoplay.empty()) {
        engine.AddSystem(autopilot);
    }
    // Content naming a sprite or sound that is not there fails the load instead of drawing nothing.
    engine.SetAssetCheck([&graphics, &audio](engine::AssetKind kind, std::string_view name) {
        switch (kind) {
            case engine::AssetKind::Sprite:
                return graphics.Textures().Exists(name);
            case engine::AssetKind::Sound:
                return audio.Clips().Exists(name);
            case engine::AssetKind::Font:
                return true;  // one font family; sizes and weights are chosen by the labels
        }
        return false;
    });

    if (const engine::ContentStatus animations =
            engine::AnimationLibrary::Current().LoadFolder(options.contentDir / "animations");
        !animations) {
        return Fail(kContentOrUsageError, animations.Error().Message());
    }

    if (const engine::ContentStatus loaded =
            engine.LoadContent(options.contentDir / "templates", options.contentDir / "scene" / "Main.json");
        !loaded) {
        return Fail(kContentOrUsageError, loaded.Error().Message());
    }

    engine::SteadyClock clock;
    engine::RunLoop(engine, clock, {.headless = options.headless, .maxFrames = options.frames});

    if (options.screenshot) {
        if (const engine::IoStatus saved = display.Value()->SaveScreenshot(options.screenshot->string());
            !saved) {
            return Fail(kRuntimeError, "cannot write the screenshot: " + saved.Error());
        }
    }
    scriptDriver.RunEnded();
    if (!scriptDriver.Failure().empty()) {
        return Fail(kRuntimeError, scriptDriver.Failure());
    }
    if (!autoplay.empty() && !autopilot.AllEnded()) {
        return Fail(kRuntimeError, "autoplay: not every mission ended");
    }
    return 0;
}
