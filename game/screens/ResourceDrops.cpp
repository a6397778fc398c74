// Dropping and launching resource pickups.
#include "game/screens/ResourceDrops.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/GameRandom.h"
#include "game/mission/GameUnits.h"
#include "game/mission/PlayerResourcesPrefab.h"
#include "game/screens/DropTable.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Each push component is drawn from -100 to 99 game units of force.
constexpr int32_t kPushLimit = 100;

}  // namespace

// The instance that woke last becomes the dropper that enemies reach.
void ResourceDrops::Awake() {
    ResourceDropper::instance = this;
}

void ResourceDrops::OnDestroy() {
    // The pointer is cleared just when it still names this object, so an old instance destroyed
    // after its successor woke does not remove the successor.
    if (ResourceDropper::instance == this) {
        ResourceDropper::instance = nullptr;
    }
}

// Returns a pointer to the member list, or null for a campaign outside 0 to 2. The caller then
// leaves campaignKinds empty.
const std::vector<int32_t>* ResourceDrops::CampaignList(int32_t campaign) const {
    switch (campaign) {
        case 0:
            return &JungleLevelResources;
        case 1:
            return &DessertLevelResources;
        case 2:
            return &SnowLevelResources;
        default:
            return nullptr;
    }
}

void ResourceDrops::CreateResourcesPrefab(engine::Vec2 Pos, PlaneTypes planeTypes) {
    const int32_t campaign = GameManager::CurrentCampaign;
    const int32_t count =
        DropCount(campaign, GameManager::GetCurrentPlayingMissionNo, planeTypes, &RandomRange);
    DropLists lists;
    if (const std::vector<int32_t>* list = CampaignList(campaign)) {
        lists.campaignKinds = *list;
    }
    lists.bossKindCount = static_cast<int32_t>(AllPlayerResourcesPrefabs.size());
    for (int32_t i = 0; i < count; ++i) {
        // The kind is drawn anew for every pickup, so one drop can mix kinds.
        const int32_t kind = DropKind(campaign, planeTypes, lists, &RandomRange);
        // A kind out of range ends the whole drop, not just this pickup. Pickups launched earlier
        // in the loop stay.
        if (kind < 0 || kind >= kResourceKindCount) {
            engine::LogError("ResourceDrops: no resource kind to drop for campaign " +
                             std::to_string(campaign) + " (kind " + std::to_string(kind) + ")");
            return;
        }
        Launch(kind, Pos);
    }
}

void ResourceDrops::Launch(int32_t kind, engine::Vec2 Pos) {
    engine::GameObject* pickup = GetScene().Get(engine::TakeFromPool(
        GetScene(), AlreadyPuttedResourcesParent.Handle(), GameManager::GeneratedResourcesNo));
    if (pickup == nullptr) {
        engine::LogError("ResourceDrops: the pickup pool is empty");
        return;
    }
    engine::Rigidbody2D* body = pickup->GetComponent<engine::Rigidbody2D>();
    if (body != nullptr) {
        // A pickup from the ring may still carry motion from its last launch. Zeroing its velocity
        // while it is static removes that, and it must happen before the new push below, which
        // needs a dynamic body.
        body->SetBodyType(engine::BodyType::Static);
        body->SetVelocity({0, 0});
        body->SetBodyType(engine::BodyType::Dynamic);
    }
    auto* renderer = pickup->GetComponent<engine::SpriteRenderer>();
    // A kind without a sprite keeps the picture the pickup had before, though its ResourceType
    // still changes.
    if (renderer != nullptr && static_cast<size_t>(kind) < AllResourcesSprites.size()) {
        renderer->SetSprite(AllResourcesSprites[static_cast<size_t>(kind)]);
    }
    if (auto* resource = pickup->GetComponent<PlayerResourcesPrefab>()) {
        resource->ResourceType = kind;
    }
    // The position is set before activation, so the pickup does not appear where it was last used.
    pickup->GetTransform().SetPosition(Pos);
    pickup->SetActive(true);
    // The upper bound is exclusive, so draws of 50 and -100 are possible but 100 is not. Those two
    // would give a force of (50, -100) times kUnit.
    const auto fx = static_cast<float>(RandomRange(-kPushLimit, kPushLimit));
    const auto fy = static_cast<float>(RandomRange(-kPushLimit, kPushLimit));
    if (body != nullptr) {
        body->AddForce(engine::Vec2{fx, fy} * kUnit);
    }
}

}  // namespace game
