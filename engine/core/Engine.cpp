// Engine: loading content, the frame, scene reload and application events.
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

// Owns the scene and drives it together with the plugged-in systems. The load paths and the
// end-of-frame reload go through BuildScene, which tells systems before the old objects go and
// after the new ones are built. Step runs the system and scene phases in a fixed order and leaves
// a requested reload to the very end, when no phase is still using the objects.
Engine::Engine() = default;

// Systems are not owned and may already be gone, so the last unload does not call them.
Engine::~Engine() {
    scene_.reset();
}

// Stores only the address, so the system must outlive the engine's calls to it. Adding one from
// inside a system callback could reallocate the list being iterated.
void Engine::AddSystem(EngineSystem& system) {
    systems_.push_back(&system);
}

Scene& Engine::GetScene() {
    assert(scene_ && "Engine::GetScene: no scene is loaded yet");
    return *scene_;
}

// One Scene object lives from the first load to the engine's end: a reload destroys its objects (but
// those kept across reloads) and builds the file's objects again, so references into the scene never
// outlive it.
ContentStatus Engine::BuildScene(const std::function<ContentStatus(Scene&)>& build, std::string name) {
    // The name is used only when a Scene is created; a reload keeps the existing object and its
    // name.
    const bool firstLoad = scene_ == nullptr;
    if (firstLoad) {
        scene_ = std::make_unique<Scene>(*this, std::move(name));
    } else {
        for (EngineSystem* system : systems_) {
            system->SceneUnloading(*this, *scene_);
        }
        scene_->ClearForReload();
    }
    ContentStatus status = build(*scene_);
    if (!status) {
        // A failed first load leaves no scene, so HasScene() is false. After a failed reload the
        // Scene object stays, since references to it may be held, but systems get no SceneLoaded
        // call.
        if (firstLoad) {
            scene_.reset();
        }
        return status;
    }
    for (EngineSystem* system : systems_) {
        system->SceneLoaded(*this, *scene_);
    }
    return status;
}

ContentStatus Engine::LoadContent(const std::filesystem::path& templatesDir,
                                  const std::filesystem::path& sceneFile) {
    templates_.Clear();
    if (ContentStatus loaded = templates_.LoadDirectory(templatesDir); !loaded) {
        return loaded;
    }
    {
        // Templates are checked in a throwaway scene that systems are never told about; the block
        // ends its life before the real scene is built. A failure here leaves the current scene
        // untouched.
        Scene check(*this, "template check");
        for (const std::string& name : templates_.Names()) {
            if (ContentStatus checked = CheckTemplate(check, name); !checked) {
                return checked;
            }
        }
    }
    sceneFile_ = sceneFile;
    return BuildScene([&](Scene& scene) { return LoadSceneFile(scene, sceneFile_); },
                      sceneFile.stem().string());
}

// Leaves sceneFile_ alone, so a later requested reload builds from the file last given to
// LoadContent, or logs an error if there was none.
ContentStatus Engine::LoadSceneText(std::string_view jsonText, const std::string& file) {
    return BuildScene([&](Scene& scene) { return engine::LoadSceneText(scene, jsonText, file); }, file);
}

Scene& Engine::ResetScene(std::string name) {
    if (scene_) {
        // Systems are told here because BuildScene will find no scene and take its first-load
        // path, which skips the unloading call.
        for (EngineSystem* system : systems_) {
            system->SceneUnloading(*this, *scene_);
        }
        scene_.reset();  // nothing is kept, not even objects kept across reloads
    }
    (void)BuildScene([](Scene&) { return ContentStatus(); }, std::move(name));
    return *scene_;
}

void Engine::Step(double realDelta) {
    time_.Advance(realDelta);
    for (EngineSystem* system : systems_) {
        system->PumpEvents(*this);
    }
    for (EngineSystem* system : systems_) {
        system->BeginFrame(*this);
    }
    // Without a scene, due tasks are not resumed either, while the systems still get their calls.
    if (scene_) {
        scene_->RunStarts();
        scene_->RunUpdates();
        tasks_.ResumeDue();
        scene_->RunSystems(time_);
        scene_->RunDelayedDestruction(time_.GameTime());
        scene_->DestroyPending();
    }
    for (EngineSystem* system : systems_) {
        system->Render(*this);
    }
    for (EngineSystem* system : systems_) {
        system->EndFrame(*this);
    }
    if (reloadRequested_) {
        // Cleared before rebuilding, so a request made during the load is kept and served at the
        // end of the next Step.
        reloadRequested_ = false;
        if (sceneFile_.empty()) {
            LogError("scene reload asked for, but the scene was not loaded from a file");
            return;
        }
        const ContentStatus reloaded = BuildScene(
            [&](Scene& scene) { return LoadSceneFile(scene, sceneFile_); }, sceneFile_.stem().string());
        if (!reloaded) {
            LogError("scene reload failed: " + reloaded.Error().Message());
            application_.Quit();
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (application_.paused_ == paused) {
        return;
    }
    // The flag changes before the broadcast, so components that read it while being notified see
    // the new state; repeating the current state broadcasts nothing.
    application_.paused_ = paused;
    if (scene_) {
        scene_->BroadcastApplicationPause(paused);
    }
}

void Engine::SetApplicationFocus(bool focused) {
    if (application_.focused_ == focused) {
        return;
    }
    application_.focused_ = focused;
    if (scene_) {
        scene_->BroadcastApplicationFocus(focused);
    }
}

}  // namespace engine
