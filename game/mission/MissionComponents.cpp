// The mission gameplay components and their content fields.
#include "game/mission/MissionComponents.h"

#include "game/mission/GamePlayManager.h"
#include "game/mission/SaveLoadData.h"

namespace game {

void RegisterMissionComponents(engine::ComponentRegistry& registry) {
    registry.Register<GamePlayManager>("GamePlayManager", [](engine::Fields<GamePlayManager>& f) {
        f.Field("CurrentMissionResources", &GamePlayManager::CurrentMissionResources)
            .Field("WinScreenResourcesTxts", &GamePlayManager::WinScreenResourcesTxts)
            .Field("LoseScreenResourcesTxts", &GamePlayManager::LoseScreenResourcesTxts)
            .Field("LoseRepairingScreenResourcesTxts", &GamePlayManager::LoseRepairingScreenResourcesTxts)
            .Field("CampaignsMissionObj", &GamePlayManager::CampaignsMissionObj)
            .Field("LoadingPopup", &GamePlayManager::LoadingPopup)
            .Field("FireWorkPaticleObj", &GamePlayManager::FireWorkPaticleObj)
            .Field("ScreenFlow", &GamePlayManager::ScreenFlow)
            .Field("CatalogueFile", &GamePlayManager::CatalogueFile)
            .Enum("Adtype", &GamePlayManager::Adtype, {"AdNetwork", "Admob"});
    });
    registry.Register<SaveLoadData>("SaveLoadData");
}

}  // namespace game
