// `Plane`: one entry of the hangar's plane list. It owns what the entry shows: the marker of the plane
// flown, the lock or frame, the state button (buy or select, hidden on the plane flown) and the level.
// The hangar decides which state an entry is in; the entry only shows it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/References.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class Plane : public engine::Component {
  public:
    engine::ObjectRef SelectedImg;  // marker on the plane flown
    engine::ObjectRef LockObj;      // lock shown on entries that are not open
    engine::ObjectRef UnlockObj;    // frame shown on open entries
    engine::ObjectRef StateObj;     // the action button, with an Image showing buy or select
    engine::ObjectRef LevelTxt;     // a TextLabel with the plane's level

    // An owned plane: the plane flown shows its marker and no state button; any other shows the state
    // button with `selectSprite`. Either way the entry shows `level`.
    void ShowOwned(bool flown, int32_t level, const engine::SpriteRef& selectSprite);
    // A plane not owned: level "0", no marker, the state button shows `buySprite` (its visibility stays).
    void ShowNotOwned(const engine::SpriteRef& buySprite);
    // The lock instead of the frame.
    void ShowLocked(bool locked);
};

void RegisterPlaneComponent(engine::ComponentRegistry& registry);

}  // namespace game
