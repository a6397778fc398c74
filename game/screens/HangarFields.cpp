// The hangar's content fields.
#include "game/screens/HangarFields.h"

namespace game {

// Declare in ScreenComponents.cpp calls this with its own field list, so these fields belong to
// the same "GameSceneUIManager" component and not to one of their own. A new hangar field needs a
// member in GameSceneUIManager and an entry here.
void DeclareHangarFields(engine::Fields<GameSceneUIManager>& f) {
    using M = GameSceneUIManager;
    // The string is the name content uses, and the member pointer says which member it fills. The
    // compiler checks that the member exists but not that the two agree, so swapping two members
    // of the same type would go unnoticed. Spellings such as "EnoghResourceDownBtns" are part of
    // the key, and correcting one here alone would break its match with the content.
    f.Field("AllPlanes", &M::AllPlanes)
        .Field("BuyStateImg", &M::BuyStateImg)
        .Field("SelectStateImg", &M::SelectStateImg)
        .Field("PlaneSprites", &M::PlaneSprites)
        .Field("UpgradePlaneImage", &M::UpgradePlaneImage)
        .Field("UpgradePlaneName", &M::UpgradePlaneName)
        .Field("UpgradePlaneDesc", &M::UpgradePlaneDesc)
        .Field("UpgradePlaneLevel", &M::UpgradePlaneLevel)
        .Field("LockPlaneUpgradeScene", &M::LockPlaneUpgradeScene)
        .Field("UpgradePowerupText", &M::UpgradePowerupText)
        .Field("UpgradeDarkFillImage", &M::UpgradeDarkFillImage)
        .Field("UpgradeFillImage", &M::UpgradeFillImage)
        .Field("UpgradeButtons", &M::UpgradeButtons)
        .Field("UpgradeText", &M::UpgradeText)
        .Field("UpgradeMaxText", &M::UpgradeMaxText)
        .Field("ResourcesPopupPowerUpName", &M::ResourcesPopupPowerUpName)
        .Field("ResourcesPopupPowerUpText", &M::ResourcesPopupPowerUpText)
        .Field("ResourcesPopupPowerUpDarkFillImage", &M::ResourcesPopupPowerUpDarkFillImage)
        .Field("ResourcesPopupPowerUpFillImage", &M::ResourcesPopupPowerUpFillImage)
        .Field("ResourcesUpgradePopupReqResourcesTxt", &M::ResourcesUpgradePopupReqResourcesTxt)
        .Field("ResourcesUpgradePopupFillImage", &M::ResourcesUpgradePopupFillImage)
        .Field("EnoghResourceDownBtns", &M::EnoghResourceDownBtns)
        .Field("NotEnoghResourceDownBtns", &M::NotEnoghResourceDownBtns)
        .Field("PlaneBuyPopupResourcesObj", &M::PlaneBuyPopupResourcesObj)
        .Field("PlaneBuyPopupReqResourcesTxt", &M::PlaneBuyPopupReqResourcesTxt)
        .Field("PlaneBuyPopupFillImage", &M::PlaneBuyPopupFillImage)
        .Field("BuyEnoghResourceDownBtns", &M::BuyEnoghResourceDownBtns)
        .Field("BuyNotEnoghResourceDownBtns", &M::BuyNotEnoghResourceDownBtns);
}

}  // namespace game
