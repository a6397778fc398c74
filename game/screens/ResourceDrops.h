// `ResourceDrops`: the screen flow's drop of resource pickups where an enemy died. It decides the count
// and kinds by the drop table and launches them from the ring of pre-made pickups under
// AlreadyPuttedResourcesParent (GameManager::GeneratedResourcesNo is the next child). While it lives
// it is the enemies' ResourceDropper.
//
// Pickups share one round outline, so of AllPlayerResourcesPrefabs only the count is used: it is the
// number of kinds a boss drops in campaigns 0 to 2.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/References.h"
#include "game/mission/ResourceDropper.h"

namespace game {

class ResourceDrops : public engine::Component, public ResourceDropper {
  public:
    engine::ObjectRef AlreadyPuttedResourcesParent;
    std::vector<engine::SpriteRef> AllResourcesSprites;          // per resource index
    std::vector<engine::TemplateRef> AllPlayerResourcesPrefabs;  // per resource index
    std::vector<int32_t> JungleLevelResources;                   // campaign 0
    std::vector<int32_t> DessertLevelResources;                  // campaign 1
    std::vector<int32_t> SnowLevelResources;                     // campaign 2

    void Awake() override;
    void OnDestroy() override;

    void CreateResourcesPrefab(engine::Vec2 Pos, PlaneTypes planeTypes) override;

  private:
    const std::vector<int32_t>* CampaignList(int32_t campaign) const;
    void Launch(int32_t kind, engine::Vec2 Pos);
};

// Registers ResourceDrops for content and puts the screen flow's HUD behind CombatHud.
void RegisterCombatScreenComponents(engine::ComponentRegistry& registry);

}  // namespace game
