// The hangar list entry's states.
#include "game/screens/Plane.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/mission/SceneEffects.h"

namespace game {
namespace {

void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* object = ref.Get()) {
        object->SetActive(active);
    }
}

void SetStateSprite(const engine::ObjectRef& state, const engine::SpriteRef& sprite) {
    engine::GameObject* object = state.Get();
    if (auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr) {
        image->SetSprite(sprite);
    }
}

}  // namespace

void Plane::ShowOwned(bool flown, int32_t level, const engine::SpriteRef& selectSprite) {
    SetActive(SelectedImg, flown);
    SetActive(StateObj, !flown);
    if (!flown) {
        SetStateSprite(StateObj, selectSprite);
    }
    SetLabelText(LevelTxt, std::to_string(level));
}

void Plane::ShowNotOwned(const engine::SpriteRef& buySprite) {
    SetLabelText(LevelTxt, "0");
    SetActive(SelectedImg, false);
    SetStateSprite(StateObj, buySprite);
}

void Plane::ShowLocked(bool locked) {
    SetActive(UnlockObj, !locked);
    SetActive(LockObj, locked);
}

void RegisterPlaneComponent(engine::ComponentRegistry& registry) {
    registry.Register<Plane>("Plane", [](engine::Fields<Plane>& f) {
        f.Field("SelectedImg", &Plane::SelectedImg)
            .Field("LockObj", &Plane::LockObj)
            .Field("UnlockObj", &Plane::UnlockObj)
            .Field("StateObj", &Plane::StateObj)
            .Field("LevelTxt", &Plane::LevelTxt);
    });
}

}  // namespace game
