// EngineSystem: a process-wide piece that plugs into the frame loop (window and input, rendering,
// audio, HTTP polling). The engine does not own systems; the app adds them in the order they should
// run. The frame, in order:
//   PumpEvents -> BeginFrame -> Start (new components) -> Update -> tasks -> physics and contacts
//   -> delayed and pending destruction -> Render -> EndFrame -> scene reload, when asked for
#pragma once

namespace engine {

class Engine;
class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Window and input events; may call Engine::SetApplicationPaused / SetApplicationFocus or
    // Application::Quit.
    virtual void PumpEvents(Engine& /*engine*/) {}
    virtual void BeginFrame(Engine& /*engine*/) {}
    virtual void Render(Engine& /*engine*/) {}
    virtual void EndFrame(Engine& /*engine*/) {}
    // After a scene is loaded (first load and every reload), before its first frame.
    virtual void SceneLoaded(Engine& /*engine*/, Scene& /*scene*/) {}
    // Before a scene is replaced (reload, or loading another), while its objects still live. Not called
    // when the engine itself is destroyed.
    virtual void SceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {}
};

}  // namespace engine
