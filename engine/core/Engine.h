// Engine: the frame loop and the process-wide parts that outlive a scene reload: time, application
// settings, component registry, templates, the task scheduler and the plugged-in systems. It holds one
// scene at a time. The app builds it, registers components, loads content and calls Step every frame
// (see RunLoop for the windowed and headless loops).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/References.h"
#include "engine/core/Scene.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"

namespace engine {

// Answers whether an asset of a kind exists (render and audio install theirs); content naming an
// unknown asset is then a load error.
using AssetCheck = std::function<bool(AssetKind kind, std::string_view name)>;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ComponentRegistry& Registry() { return registry_; }
    TemplateLibrary& Templates() { return templates_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Application& GetApplication() { return application_; }
    TaskScheduler& Tasks() { return tasks_; }

    void SetAssetCheck(AssetCheck check) { assetCheck_ = std::move(check); }
    const AssetCheck& GetAssetCheck() const { return assetCheck_; }

    // Not owned; PumpEvents, BeginFrame, Render and EndFrame run in the order systems were added.
    void AddSystem(EngineSystem& system);

    // Loads content/templates/ and then the scene file in place of the current scene's objects. Call
    // between frames (at start-up); during a frame use RequestSceneReload.
    ContentStatus LoadContent(const std::filesystem::path& templatesDir,
                              const std::filesystem::path& sceneFile);
    // Replaces the current scene's objects by ones built from text (tests).
    ContentStatus LoadSceneText(std::string_view jsonText, const std::string& file = "scene.json");
    // A new, empty Scene object (tests that build objects in code): everything of the old one is
    // destroyed, also objects kept across reloads, and references into it must not be used again.
    Scene& ResetScene(std::string name = "Empty");

    bool HasScene() const { return scene_ != nullptr; }
    Scene& GetScene();

    // At the end of this frame, destroys the scene's objects (except those kept with
    // Scene::KeepAcrossReload) and builds them again from the scene file. The Scene object itself
    // stays, so GetScene() is the same before and after. A reload that fails logs the error and asks
    // the application to quit.
    void RequestSceneReload() { reloadRequested_ = true; }

    // Runs one frame of `realDelta` seconds (see EngineSystem.h for the order).
    void Step(double realDelta);

    // Broadcast to every component of the scene; the Application's flags follow.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);

  private:
    ContentStatus BuildScene(const std::function<ContentStatus(Scene&)>& build, std::string name);

    Time time_;
    Application application_;
    ComponentRegistry registry_;
    TemplateLibrary templates_;
    TaskScheduler tasks_{time_};
    AssetCheck assetCheck_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> scene_;
    std::filesystem::path sceneFile_;
    bool reloadRequested_ = false;
};

}  // namespace engine
