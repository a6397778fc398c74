// The mission gameplay components and their content fields.
#include "game/mission/MissionComponents.h"

#include "engine/ui/UiActions.h"
#include "game/mission/CombatComponents.h"
#include "game/mission/EnemyManageWithScreen.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/SaveLoadData.h"

namespace game {
namespace {

// The controller's handlers that content binds by name: the bottom bar's resources button refreshes
// the totals from the marketplace before it shows them.
constexpr std::pair<const char*, void (GamePlayManager::*)()> kHandlers[] = {
    {"ShowPlayerResources", &GamePlayManager::ShowPlayerResources},
};

}  // namespace

// Ties the names used in scene content to component types and their members. The strings are the
// contract with that content: renaming a C++ member is harmless while its string stays, but
// changing a string cuts off content that uses it. A new content field needs its own entry in the
// component's list here.
void RegisterMissionComponents(engine::ComponentRegistry& registry) {
    registry.Register<GamePlayManager>("GamePlayManager", [](engine::Fields<GamePlayManager>& f) {
        f.Field("CurrentMissionResources", &GamePlayManager::CurrentMissionResources)
            .Field("WinScreenResourcesTxts", &GamePlayManager::WinScreenResourcesTxts)
            .Field("LoseScreenResourcesTxts", &GamePlayManager::LoseScreenResourcesTxts)
            .Field("LoseRepairingScreenResourcesTxts", &GamePlayManager::LoseRepairingScreenResourcesTxts)
            .Field("ResultScoreTxts", &GamePlayManager::ResultScoreTxts)
            .Field("ResultBestScoreTxts", &GamePlayManager::ResultBestScoreTxts)
            .Field("ResultKeptShareTxts", &GamePlayManager::ResultKeptShareTxts)
            .Field("CampaignsMissionObj", &GamePlayManager::CampaignsMissionObj)
            .Field("LoadingPopup", &GamePlayManager::LoadingPopup)
            .Field("FireWorkPaticleObj", &GamePlayManager::FireWorkPaticleObj)
            .Field("ScreenFlow", &GamePlayManager::ScreenFlow)
            .Field("CatalogueFile", &GamePlayManager::CatalogueFile)
            .Enum("Adtype", &GamePlayManager::Adtype, {"AdNetwork", "Admob"});
    });
    // Takes the address of the instance pointer rather than its present value, so the controller
    // need not exist yet when this runs. Handlers listed in kHandlers must take no arguments and
    // return nothing.
    engine::RegisterInstanceActions("GamePlayManager", &GamePlayManager::instance, kHandlers);
    // Registered by name alone, with no content fields bound; the same holds for
    // EnemyManageWithScreen below.
    registry.Register<SaveLoadData>("SaveLoadData");
    registry.Register<LevelScrolling>("LevelScrolling", [](engine::Fields<LevelScrolling>& f) {
        // Both limits are inherited from LevelBounds but bound under this component's name.
        // Restart starts the level at DownLimit and Update lowers it towards UpperLimit, so
        // content needs DownLimit above UpperLimit for the level to scroll.
        f.Field("DownLimit", &LevelScrolling::DownLimit)
            .Field("UpperLimit", &LevelScrolling::UpperLimit)
            .Field("AllEnemyObj", &LevelScrolling::AllEnemyObj)
            .Field("MiniBossEnemyObj", &LevelScrolling::MiniBossEnemyObj)
            .Field("BigBossEnemyObj", &LevelScrolling::BigBossEnemyObj)
            .Field("Speed", &LevelScrolling::Speed)
            .Field("LevelFile", &LevelScrolling::LevelFile);
    });
    registry.Register<EnemyManageWithScreen>("EnemyManageWithScreen");
    // Passes the same registry on, so a caller gets the combat components from this one call.
    RegisterCombatComponents(registry);
}

}  // namespace game
