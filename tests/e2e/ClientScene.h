// ClientScene: the marketplace client alone in a scene, as the suites that call its operations directly
// build it: the APIManager with its input blocker and its (hidden) error dialog, the AuctionHouse, and a
// Caller whose tasks run the operations. The engine polls `poll` for the client's transfers.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/ContentFolder.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"

namespace e2e {

class Caller final : public engine::Component {};

struct ClientScene {
    Halvorn::APIManager* api = nullptr;
    Halvorn::AuctionHouse* house = nullptr;
    Caller* caller = nullptr;
};

inline ClientScene MakeClientScene(engine::Engine& engine, engine::HttpPollSystem& poll) {
    engine::SetContentFolder(SKYWARD_SOURCE_DIR "/content");
    engine.AddSystem(poll);
    engine::Scene& scene = engine.ResetScene();
    ClientScene made;
    made.api = &scene.Get(scene.CreateObject("APIManager"))->AddComponent<Halvorn::APIManager>();
    made.api->raycastBlocker = engine::ObjectRef(scene, scene.CreateObject("Blocker"));
    made.api->errorDialog = engine::ObjectRef(scene, scene.CreateObject("Dialog"));
    made.api->errorDialog->SetActive(false);
    made.house = &scene.Get(scene.CreateObject("AuctionHouse"))->AddComponent<Halvorn::AuctionHouse>();
    made.caller = &scene.Get(scene.CreateObject("Caller"))->AddComponent<Caller>();
    return made;
}

}  // namespace e2e
