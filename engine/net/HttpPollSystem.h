// HttpPollSystem: plugs HttpClient::Current() into the frame loop, polling it at the start of every
// frame so callbacks run and calls are done before components update and tasks resume. The app adds
// one with engine.AddSystem(system).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/net/HttpClient.h"

namespace engine {

class HttpPollSystem final : public EngineSystem {
  public:
    void BeginFrame(Engine& /*engine*/) override { HttpClient::Current().Poll(); }
};

}  // namespace engine
