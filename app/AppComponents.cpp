// The one list of component registrations; a module's components become authorable once listed here.
#include "app/AppComponents.h"

#include "ads/AdComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/mission/MissionComponents.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/ResourceDrops.h"
#include "game/screens/SoundManager.h"
#include "marketplace/accounts/UserAuth.h"
#include "marketplace/client/MarketplaceClientComponents.h"
#include "marketplace/screens/MarketplaceScreenComponents.h"
#include "marketplace/screens/TradeScreens.h"

namespace app {

// Passes one registry to each module's own registration function, the engine modules first, then
// game, marketplace and ads. The registry belongs to the caller and is only handed on; no state is
// kept here. A new component inside a listed module is added in that module's function, so this
// list changes only when there is a new registration function to call, which also needs its header
// included.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    game::RegisterMissionComponents(registry);
    game::RegisterSoundComponents(registry);
    game::RegisterScreenComponents(registry);
    game::RegisterCombatScreenComponents(registry);
    Halvorn::RegisterMarketplaceClientComponents(registry);
    Halvorn::RegisterMarketplaceScreenComponents(registry);
    Halvorn::RegisterTradeScreenComponents(registry);
    Halvorn::RegisterUserAuth(registry);
    ads::RegisterAdComponents(registry);
}

}  // namespace app
