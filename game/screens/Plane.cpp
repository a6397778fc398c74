// The hangar list entry's states.
#include "game/screens/Plane.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/mission/SceneEffects.h"

namespace game {
namespace {

// Does nothing when the object is gone or carries no Image, so an entry with an incomplete state
// button still shows its other parts.
void SetStateSprite(const engine::ObjectRef& state, const engine::SpriteRef& sprite) {
    engine::GameObject* object = state.Get();
    if (auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr) {
        image->SetSprite(sprite);
    }
}

}  // namespace

void Plane::ShowOwned(bool flown, int32_t level, const engine::SpriteRef& selectSprite) {
    SelectedImg.SetActive(flown);
    StateObj.SetActive(!flown);
    // The sprite is set just for a plane not flown, since the button was hidden above for the one
    // that is.
    if (!flown) {
        SetStateSprite(StateObj, selectSprite);
    }
    SetLabelText(LevelTxt, std::to_string(level));
}

void Plane::ShowNotOwned(const engine::SpriteRef& buySprite) {
    SetLabelText(LevelTxt, "0");
    SelectedImg.SetActive(false);
    SetStateSprite(StateObj, buySprite);
}

// Both objects follow the one flag in opposite directions, so the frame and the lock are not shown
// together.
void Plane::ShowLocked(bool locked) {
    UnlockObj.SetActive(!locked);
    LockObj.SetActive(locked);
}

// Called by RegisterScreenComponents. The strings are the names under which content fills the
// members.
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
