// CombatHud over GameSceneUIManager's members, and the registration of the screens' combat parts.
#include "game/screens/ScreenFlowHud.h"

#include "game/screens/GameSceneUIManager.h"
#include "game/screens/ResourceDrops.h"

namespace game {
namespace {

// The accessors return references, so the fallbacks need to be objects that outlive the call. A
// temporary made inside Read's caller would leave the reference dangling.
const engine::ObjectRef kNoObject;
const std::vector<engine::ObjectRef> kNoObjects;
const std::vector<engine::SpriteRef> kNoSprites;

// Member is deduced from both arguments, so the fallback must have exactly the member's type, for
// example kNoSprites for a list of sprites.
template <class Member>
const Member& Read(Member GameSceneUIManager::*member, const Member& missing) {
    // The instance is read on every call, so a replaced manager is picked up at once. The returned
    // reference points into that manager and must not be kept beyond its life.
    const GameSceneUIManager* flow = GameSceneUIManager::instance;
    return flow != nullptr ? flow->*member : missing;
}

}  // namespace

const engine::ObjectRef& ScreenFlowHud::ScoreText() const {
    return Read(&GameSceneUIManager::GamePlayScoreTxt, kNoObject);
}
const engine::ObjectRef& ScreenFlowHud::BestScoreText() const {
    return Read(&GameSceneUIManager::GamePlayHighScoreTxt, kNoObject);
}
const engine::ObjectRef& ScreenFlowHud::HitGlow() const {
    return Read(&GameSceneUIManager::HitBGGlowObj, kNoObject);
}
// This is the list that TemperObjOnOff and HideAllBanners work on, not a copy, so both sides
// switch the same objects.
const std::vector<engine::ObjectRef>& ScreenFlowHud::Banners() const {
    return Read(&GameSceneUIManager::TemperObjs, kNoObjects);
}
const engine::ObjectRef& ScreenFlowHud::BulletPool() const {
    return Read(&GameSceneUIManager::AlreadyPuttedPlayerBulletParent, kNoObject);
}
const engine::ObjectRef& ScreenFlowHud::BombPool() const {
    return Read(&GameSceneUIManager::AlreadyPuttedPlayerBombParent, kNoObject);
}
const std::vector<engine::SpriteRef>& ScreenFlowHud::BulletSprites() const {
    return Read(&GameSceneUIManager::AllBulletsSprites, kNoSprites);
}
const engine::ObjectRef& ScreenFlowHud::LeftTop() const {
    return Read(&GameSceneUIManager::LeftTopObj, kNoObject);
}
const engine::ObjectRef& ScreenFlowHud::RightBottom() const {
    return Read(&GameSceneUIManager::RightBottomObj, kNoObject);
}
const std::vector<engine::ObjectRef>& ScreenFlowHud::KeepOut() const {
    return Read(&GameSceneUIManager::PlaneKeepOutObjs, kNoObjects);
}

void RegisterCombatScreenComponents(engine::ComponentRegistry& registry) {
    // The object is static because CombatHud::instance keeps its address after this function
    // returns. It holds no state of its own, so a single one can serve successive managers.
    static ScreenFlowHud hud;
    CombatHud::instance = &hud;
    registry.Register<ResourceDrops>("ResourceDrops", [](engine::Fields<ResourceDrops>& f) {
        // The three level lists are told apart by name here and by campaign number in
        // ResourceDrops::CampaignList, so a further campaign needs an entry in both.
        f.Field("AlreadyPuttedResourcesParent", &ResourceDrops::AlreadyPuttedResourcesParent)
            .Field("AllResourcesSprites", &ResourceDrops::AllResourcesSprites)
            .Field("AllPlayerResourcesPrefabs", &ResourceDrops::AllPlayerResourcesPrefabs)
            .Field("JungleLevelResources", &ResourceDrops::JungleLevelResources)
            .Field("DessertLevelResources", &ResourceDrops::DessertLevelResources)
            .Field("SnowLevelResources", &ResourceDrops::SnowLevelResources);
    });
}

}  // namespace game
