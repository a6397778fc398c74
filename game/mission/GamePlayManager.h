// `GamePlayManager`: the scene's mission controller. It sets the app's frame rate, measures how far the
// current mission's level has scrolled, runs the end of a mission (a win or a loss) with its real-time
// waits, effects, best score and resource accounting, owns the live plane catalogue, and is the one
// place through which the player's resource totals change (AddResources / SubtractResources).
//
// Decisions beyond the bare accounting:
// - A mission starts from a cleared tally: ResetMissionTally() clears it (the screen flow calls it when
//   it starts a mission; the controller also calls it itself when play resumes after an ended mission).
// - One end per mission: once an end of mission is under way, a second GameOver (the player destroyed
//   during the win's fireworks, a boss destroyed by bullets still flying after a loss) is logged and
//   ignored, so no panel is shown and no tally applied twice.
// - A won mission left during its fireworks (restart, or Home and a new start) is settled at once:
//   the best score, the kept share and the unlock of the next mission, without its panel; the pending
//   end-of-mission task is stopped, so it never ends the mission that follows.
// - The totals live in the resource ledger (game/state/ResourceLedger.h) in the data directory: loaded
//   at start, saved after every change, reconciled with the marketplace at the first fetch of each
//   signed-in player (identified by the marketplace profile before that fetch).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"
#include "engine/core/TaskHandle.h"
#include "game/mission/InventorySync.h"
#include "game/mission/MissionEnd.h"
#include "game/mission/MissionScreens.h"
#include "game/state/PlaneCatalogue.h"
#include "game/state/ResourceLedger.h"

namespace game {

class GamePlayManager : public engine::Component {
  public:
    // Which ad network serves the marketplace's watch-ad button.
    enum class AdTypes : int32_t { AdNetwork = 0, Admob = 1 };

    // The scene's controller while it lives.
    static inline GamePlayManager* instance = nullptr;

    std::vector<int32_t> CurrentMissionResources = std::vector<int32_t>(kResourceKindCount, 0);
    std::vector<int32_t> RepairResources;
    std::vector<engine::ObjectRef> WinScreenResourcesTxts;            // labels, each inside its own parent
    std::vector<engine::ObjectRef> LoseScreenResourcesTxts;           // kept amounts
    std::vector<engine::ObjectRef> LoseRepairingScreenResourcesTxts;  // amounts lost to repairs
    // On each result panel (won, lost with repairs, lost): the mission's score, the mission's best score
    // and the share of the collected salvage kept ("60%"), written when the mission ends.
    std::vector<engine::ObjectRef> ResultScoreTxts;
    std::vector<engine::ObjectRef> ResultBestScoreTxts;
    std::vector<engine::ObjectRef> ResultKeptShareTxts;
    std::vector<engine::ObjectRef> CampaignsMissionObj;  // one level object per campaign
    engine::ObjectRef LoadingPopup;
    engine::ObjectRef FireWorkPaticleObj;
    game::AllPlane AllPlane;  // the live catalogue: authored, then replaced by the saved copy
    float distance = 0;
    float travelDistance = 0;
    float Percentage = 0;
    float LevelCompleteAmount = 0;
    AdTypes Adtype = AdTypes::AdNetwork;

    // The screen flow whose panels and objects the end of a mission uses.
    engine::ComponentRef<MissionScreens> ScreenFlow;
    // The authored catalogue, relative to the content folder.
    std::string CatalogueFile = "catalogue/Planes.json";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts GameOverWithWait(GameOverStatus) as a task of this component ("Win" or "Lose").
    void GameOver(std::string GameOverStatus);
    // The end-of-mission task: for "Win" 1 s, fireworks, 2 s (real time) while the mission keeps
    // running; then the mission stops, the best score is kept, the tally is shared out and applied.
    engine::Task GameOverWithWait(std::string GameOverStatus);

    // Element-wise change of the 22 totals in GameManager, then SavePlayerResources().
    void AddResources(std::span<const int32_t> ResourcesValue);
    void SubtractResources(std::span<const int32_t> ResourcesValue);

    // Marketplace synchronisation of totals and score (rules in InventorySync.h). Nothing waits for
    // these: the game goes on with its local totals while the answers are under way.
    // Fetches every page of the inventory and overwrites the totals from it.
    void PlayerResources();
    // Shows LoadingPopup, fetches, applies the inventory, then fills and shows the resources screen.
    void ShowPlayerResources();
    // Pushes all 22 totals; a failed push shows "Something went wrong!" and stays unsynchronised.
    void SavePlayerResources();
    // Pushes the overall game score when it exceeds GameManager::HighScoreInAPI.
    void HighScoreSet();

    // Clears the mission tally and the repair share and allows the next end of mission. A won mission
    // still in its fireworks is settled first (LeaveMission).
    void ResetMissionTally();
    // The player leaves the mission (Home, restart): a win still in its fireworks is settled now, with
    // its reward kept and no panel, and its pending end-of-mission task stopped.
    void LeaveMission();

    // The ledger of the totals on this device.
    const ResourceLedger& Ledger() const { return *ledger_; }
    // A pickup of resource kind `kind` (a vector index) adds 1 to the tally; a kind outside the tally
    // (bad content) is logged and ignored.
    void AddToMissionTally(int kind);

    bool IsMissionEnding() const { return endState_ != EndState::None; }

  private:
    enum class EndState { None, Winning, Ended };
    using ResourceVectorChange = void (*)(std::span<int32_t, kResourceKindCount>,
                                          std::span<const int32_t, kResourceKindCount>);

    void MeasureProgress();
    void FinishMission(std::string_view status, bool showResult = true);
    void OpenLedger();
    void SaveLedger();
    // Identifies the signed-in player (once per access token), then fetches the inventory.
    void FetchInventory(std::function<void()> done);
    void PlayerIdentified(const std::string& playerId, const std::string& token);
    void ShowFireworks();
    void ChangeTotals(std::span<const int32_t> amounts, ResourceVectorChange change);
    void ShowResultNumbers() const;
    void FillResultLabels(const std::vector<engine::ObjectRef>& labels, const std::vector<int32_t>& counts);
    // Requests the next page of a fetch; `done` runs once the fetch has ended, whatever its outcome.
    void RequestInventoryPage(std::shared_ptr<InventoryPages> pages, InventorySync::FetchId id,
                              std::function<void()> done);
    void FinishFetch(InventorySync::FetchId id,
                     const std::optional<std::vector<Halvorn::Inventory>>& entries);

    EndState endState_ = EndState::None;
    std::string endStatus_;
    engine::TaskHandle endTask_;
    std::optional<ResourceLedger> ledger_;
    // The access token whose player the ledger's owner was set from in this scene.
    std::optional<std::string> identifiedToken_;
    bool reportedMissingLevel_ = false;
    InventorySync sync_;
};

}  // namespace game
