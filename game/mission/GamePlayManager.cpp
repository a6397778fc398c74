// The mission controller: progress, the end of a mission and the resource totals.
#include "game/mission/GamePlayManager.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "game/mission/EffectPlayer.h"
#include "game/mission/LevelBounds.h"
#include "game/mission/MissionProgress.h"
#include "game/mission/MissionTally.h"
#include "game/mission/SceneEffects.h"
#include "game/state/AuthoredCatalogue.h"
#include "game/state/GameManager.h"
#include "game/state/PeopleNumbers.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"

namespace game {

// Runs a mission's bookkeeping: progress while it is played, its ending, and the player's resource
// totals. Pickups add to a mission tally; GameOver starts a task that ends in FinishMission, which
// splits the tally and adds the kept part to the totals. Each change of the totals goes to the
// game state, then the ledger on disk, then the marketplace. Fetches and pushes answer later
// through callbacks, and sync_ decides which answers still count. Awake must come first, since it
// creates the ledger that the later steps use without a check.
void GamePlayManager::Awake() {
    instance = this;
    engine::Application& application = GetEngine().GetApplication();
    application.SetRunInBackground(true);
    application.SetTargetFrameRate(60);
    if (CurrentMissionResources.size() != static_cast<size_t>(kResourceKindCount)) {
        engine::LogError(
            "GamePlayManager: CurrentMissionResources has " + std::to_string(CurrentMissionResources.size()) +
            " entries; using one per resource kind (" + std::to_string(kResourceKindCount) + ")");
        // From here on the tally has one entry per resource kind, the size ChangeTotals requires
        // when the tally is added to the totals.
        CurrentMissionResources.assign(kResourceKindCount, 0);
    }
    engine::IoResult<game::AllPlane> authored = LoadAuthoredCatalogue(engine::ContentPath(CatalogueFile));
    if (authored) {
        AllPlane = std::move(authored.Value());
    } else {
        engine::LogError("GamePlayManager: the plane catalogue cannot be read: " + authored.Error());
    }
    OpenLedger();
}

void GamePlayManager::OpenLedger() {
    const engine::DataDirectory* directory = engine::AppDataDirectory();
    ledger_.emplace(directory != nullptr ? std::optional(directory->Path().string()) : std::nullopt,
                    [](std::string_view line) { engine::LogWarning(line); });
    if (directory == nullptr) {
        engine::LogWarning("GamePlayManager: no data directory; the resource totals are kept in memory only");
    }
    if (ledger_->Load() == ResourceLedger::LoadOutcome::Loaded) {
        GameManager::SetResources(ledger_->Current().totals);
    } else {
        // Nothing saved to trust: the totals this process holds (0 at its start) are the service's.
        ledger_->SetTotals(GameManager::Resources());
    }
}

void GamePlayManager::SaveLedger() {
    // A failed save is only logged: the totals in memory stay in use and the next change tries the
    // disk again.
    if (engine::IoStatus saved = ledger_->Save(); !saved) {
        engine::LogError("GamePlayManager: the resource ledger cannot be saved: " + saved.Error());
    }
}

void GamePlayManager::Start() {
    RepairResources.assign(CurrentMissionResources.size(), 0);
    if (engine::GameObject* fireworks = FireWorkPaticleObj.Get()) {
        fireworks->SetActive(false);
    }
}

void GamePlayManager::OnDestroy() {
    // Cleared only when it still points here, so a manager that has registered since is not
    // dropped.
    if (instance == this) {
        instance = nullptr;
    }
}

void GamePlayManager::Update() {
    if (!GameManager::isGamePlayRunning) {
        return;
    }
    // Only a finished mission is reset here. While the end is still pending, play may go on
    // running and the tally must survive until FinishMission has shared it out.
    if (endState_ == EndState::Ended) {
        ResetMissionTally();  // play resumed after an ended mission: a new mission has started
    }
    MeasureProgress();
}

void GamePlayManager::MeasureProgress() {
    // A negative campaign would become a huge index here and so fail the range check below like
    // any other missing level.
    const auto campaign = static_cast<size_t>(GameManager::CurrentCampaign);
    engine::GameObject* level =
        campaign < CampaignsMissionObj.size() ? CampaignsMissionObj[campaign].Get() : nullptr;
    LevelBounds* bounds = level != nullptr ? level->GetComponent<LevelBounds>() : nullptr;
    if (bounds == nullptr) {
        // This runs each frame of play, so the error is logged once; ResetMissionTally arms it
        // again for the next mission.
        if (!reportedMissingLevel_) {
            engine::LogError("GamePlayManager: campaign " + std::to_string(campaign) +
                             " has no level object with scroll limits in CampaignsMissionObj");
            reportedMissingLevel_ = true;
        }
        return;
    }
    const MissionProgress progress = MeasureMissionProgress(bounds->DownLimit, bounds->UpperLimit,
                                                            level->GetTransform().LocalPosition().y);
    distance = progress.distance;
    travelDistance = progress.travelDistance;
    Percentage = progress.Percentage;
    LevelCompleteAmount = progress.LevelCompleteAmount;
    if (MissionScreens* screens = ScreenFlow.Get()) {
        SetImageFill(screens->LevelCompleteFillImage, LevelCompleteAmount);
    }
}

// The first status wins: a loss reported while a win is playing out is ignored. Refusing here also
// keeps endTask_ on the running task, which LeaveMission has to be able to stop.
void GamePlayManager::GameOver(std::string GameOverStatus) {
    if (endState_ != EndState::None) {
        engine::LogWarning("GamePlayManager: \"" + GameOverStatus +
                           "\" ignored: the mission has already ended or is ending");
        return;
    }
    endTask_ = StartTask(GameOverWithWait(std::move(GameOverStatus)));
}

engine::Task GamePlayManager::GameOverWithWait(std::string GameOverStatus) {
    // The state is set in this task and not in GameOver, so it is checked again right before:
    // whichever task gets here first owns the end.
    if (endState_ != EndState::None) {
        engine::LogWarning("GamePlayManager: \"" + GameOverStatus +
                           "\" ignored: the mission has already ended or is ending");
        co_return;
    }
    // Despite its name this state is entered for a loss too; it means that the end has begun and
    // is not settled yet.
    endState_ = EndState::Winning;
    endStatus_ = GameOverStatus;
    // A win takes 3 real seconds, with the fireworks starting after the first. Other statuses are
    // settled without a wait.
    if (GameOverStatus == kMissionWon) {
        co_await engine::WaitRealSeconds(1.0);
        ShowFireworks();
        co_await engine::WaitRealSeconds(2.0);
    }
    FinishMission(GameOverStatus);
}

void GamePlayManager::ShowFireworks() {
    engine::GameObject* fireworks = FireWorkPaticleObj.Get();
    if (fireworks == nullptr) {
        return;
    }
    fireworks->SetActive(true);
    RestartChildParticles(*fireworks);
}

// Settles an ending cut short, for example when the tally is reset during the fireworks. It does
// nothing when no end is pending or the mission is already settled, so repeated calls cannot pay
// the reward twice.
void GamePlayManager::LeaveMission() {
    if (endState_ != EndState::Winning) {
        return;
    }
    // Stopped before settling; otherwise the task would wake after its wait and finish the same
    // mission a second time.
    endTask_.Stop();
    engine::LogInfo("GamePlayManager: the mission was left during its end (\"" + endStatus_ +
                    "\"); it is settled now and its reward kept");
    FinishMission(endStatus_, false);
}

// Settles scores and resources in both modes. With showResult false it skips the animation,
// sounds, labels and panels and leaves isGamePlayRunning as it is.
void GamePlayManager::FinishMission(std::string_view status, bool showResult) {
    // Set first, so a GameOver arriving while the mission is being settled is turned away.
    endState_ = EndState::Ended;
    MissionScreens* screens = showResult ? ScreenFlow.Get() : nullptr;
    if (engine::GameObject* fireworks = FireWorkPaticleObj.Get()) {
        fireworks->SetActive(false);
    }
    if (screens != nullptr) {
        PlayAnimatorState(screens->PlayerObj, "MissionCompletePlane");
        GameManager::isGamePlayRunning = false;
    }

    // Only a strictly higher score replaces the best one, and this happens for a lost mission as
    // well as for a won one.
    if (GameManager::GetLevelBestScore(GameManager::CurrentCampaign,
                                       GameManager::GetCurrentPlayingMissionNo) < GameManager::HighScore) {
        GameManager::SetLevelBestScore();
    }
    HighScoreSet();

    GameManager::isPlayerShield = false;
    // Looked up again because screens is null when no result is shown, while the shield and air
    // support objects have to go in that case too.
    if (MissionScreens* flow = ScreenFlow.Get()) {
        for (const auto* group : {&flow->ShieldParticleObj, &flow->AirSupportObj}) {
            for (const engine::ObjectRef& object : *group) {
                if (engine::GameObject* shown = object.Get()) {
                    shown->SetActive(false);
                }
            }
        }
    }

    RepairResources.resize(CurrentMissionResources.size());
    // After this call CurrentMissionResources holds the kept shares and no longer the raw pickups,
    // with RepairResources as the part shown for repair. It must run once per mission, as a second
    // run would share out the shares again.
    const int keptKinds = ShareOutTally(CurrentMissionResources, RepairResources, Percentage);
    const MissionEndPlan plan = PlanMissionEnd(status, keptKinds);
    if (!showResult) {
        // Settled without its panel: the won panel is where a win unlocks the next mission.
        if (status == kMissionWon) {
            // The mission number is moved on here because no won panel will appear to do it.
            GameManager::SetCurrentMission(GameManager::CurrentCampaign);
        }
        if (plan.addKeptShares) {
            AddResources(CurrentMissionResources);
        }
        return;
    }
    ShowResultNumbers();
    if (!plan.sound.empty()) {
        PlayEffect(plan.sound);
    }
    if (plan.fillWinLabels) {
        FillResultLabels(WinScreenResourcesTxts, CurrentMissionResources);
    }
    if (plan.fillLoseLabels) {
        FillResultLabels(LoseScreenResourcesTxts, CurrentMissionResources);
        FillResultLabels(LoseRepairingScreenResourcesTxts, RepairResources);
    }
    // A negative panel number in the plan means that no panel opens.
    if (screens != nullptr && plan.panel >= 0) {
        screens->PopupOnOff(plan.panel);
    }
    if (plan.addKeptShares) {
        AddResources(CurrentMissionResources);
    }
    if (screens != nullptr && plan.startRepair) {
        StartIndependentTask(screens->RepairingPlan());
    }
}

void GamePlayManager::ShowResultNumbers() const {
    const int32_t best =
        GameManager::GetLevelBestScore(GameManager::CurrentCampaign, GameManager::GetCurrentPlayingMissionNo);
    const std::string kept = FormatForPeople(KeptSharePercent(Percentage)) + "%";
    for (const engine::ObjectRef& label : ResultScoreTxts) {
        SetLabelText(label, std::to_string(GameManager::HighScore));
    }
    for (const engine::ObjectRef& label : ResultBestScoreTxts) {
        SetLabelText(label, std::to_string(best));
    }
    for (const engine::ObjectRef& label : ResultKeptShareTxts) {
        SetLabelText(label, kept);
    }
}

// Label k shows count k when the kept share of kind k is above 0; otherwise its parent is hidden.
void GamePlayManager::FillResultLabels(const std::vector<engine::ObjectRef>& labels,
                                       const std::vector<int32_t>& counts) {
    for (size_t k = 0; k < labels.size(); ++k) {
        // Visibility follows the kept shares even when counts holds the repair part: a kind with 0
        // kept and 2 for repair stays hidden. Label order must match the order of the resource
        // kinds.
        const bool shown = k < CurrentMissionResources.size() && CurrentMissionResources[k] > 0;
        SetParentActive(labels[k], shown);
        if (shown) {
            SetLabelText(labels[k], FormatD3(counts[k]));
        }
    }
}

void GamePlayManager::AddResources(std::span<const int32_t> ResourcesValue) {
    ChangeTotals(ResourcesValue, &AddResourceVector);
}

void GamePlayManager::SubtractResources(std::span<const int32_t> ResourcesValue) {
    ChangeTotals(ResourcesValue, &SubtractResourceVector);
}

// Applies the change to a copy of the totals and then hands it on in a fixed order. The ledger is
// saved before the push, so the change is on disk even if the application ends before the
// marketplace answers. The span needs an entry for each kind, because first() must not reach past
// its end and the assert is gone in builds with NDEBUG.
void GamePlayManager::ChangeTotals(std::span<const int32_t> amounts, ResourceVectorChange change) {
    assert(amounts.size() == static_cast<size_t>(kResourceKindCount) && "pass one entry per resource kind");
    ResourceVector totals = GameManager::Resources();
    change(totals, amounts.first<kResourceKindCount>());
    GameManager::SetResources(totals);
    ledger_->ChangeTotals(totals);
    SaveLedger();
    SavePlayerResources();
}

namespace {

constexpr int32_t kInventoryPageSize = 20;
constexpr int kResourcesButton = 2;

// The marketplace client, or none (logged) in a scene without the marketplace.
Halvorn::AuctionHouse* Marketplace() {
    Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance();
    if (house == nullptr) {
        engine::LogError("GamePlayManager: the scene has no marketplace to synchronise with");
    }
    return house;
}

}  // namespace

// Refreshes the totals without any popup or screen change, unlike ShowPlayerResources.
void GamePlayManager::PlayerResources() {
    FetchInventory([] {});
}

void GamePlayManager::ShowPlayerResources() {
    LoadingPopup.SetActive(true);
    MissionScreens* screens = ScreenFlow.Get();
    if (screens != nullptr) {
        screens->DownBtnSpriteSetup(kResourcesButton);
    }
    // FetchInventory also runs this on its failure paths, so the loading popup comes down and the
    // screen opens with the totals at hand even when nothing was fetched.
    const auto show = [this] {
        LoadingPopup.SetActive(false);
        if (MissionScreens* flow = ScreenFlow.Get()) {
            flow->PlayerResourcesButtonClick();
        }
    };
    FetchInventory(show);
}

// Finds out who is signed in, then requests the inventory page by page. The callback done runs on
// the early exits too, so a caller may wait on it but cannot take it as a sign of success.
void GamePlayManager::FetchInventory(std::function<void()> done) {
    Halvorn::AuctionHouse* house = Marketplace();
    if (house == nullptr) {
        done();
        return;
    }
    // The token the requests go out with.
    const std::string token = house->graphApi.AccessToken();
    if (token.empty()) {
        done();  // nobody signed in: the totals are the ledger's
        return;
    }
    // The profile was already confirmed for this very token, so the extra request is skipped.
    if (identifiedToken_ == token) {
        RequestInventoryPage(std::make_shared<InventoryPages>(), sync_.StartFetch(), std::move(done));
        return;
    }
    // Whose inventory the answer will be decides which ledger entry it meets, so the player is known
    // before the fetch is requested.
    StartIndependentTask(house->GetMyProfileWithoutRaycastBlocker(
        [this, token, done = std::move(done)](const std::optional<Halvorn::Profile>& answer) {
            const bool known = Halvorn::IsComplete(answer) && answer->data->getMyProfile &&
                               !answer->data->getMyProfile->id.value_or("").empty();
            // The answer comes later, when the scene's client may be gone or another player signed
            // in. The client and token are therefore read afresh, and an id that belongs to an
            // earlier token is dropped.
            const Halvorn::AuctionHouse* current = Halvorn::AuctionHouse::Instance();
            if (!known || current == nullptr || token != current->graphApi.AccessToken()) {
                if (!known) {
                    engine::LogWarning(
                        "GamePlayManager: the signed-in player is not known yet; the "
                        "inventory is fetched at the next chance");
                }
                done();
                return;
            }
            // Comes before StartFetch, because identifying the player may open a new session and
            // the fetch has to belong to that one.
            PlayerIdentified(*answer->data->getMyProfile->id, token);
            RequestInventoryPage(std::make_shared<InventoryPages>(), sync_.StartFetch(), done);
        }));
}

void GamePlayManager::PlayerIdentified(const std::string& playerId, const std::string& token) {
    ledger_->SetTotals(GameManager::Resources());  // the totals shown so far are the owner's
    const bool newOwner = ledger_->SignedIn(playerId);
    // A token identified earlier means a further sign-in, even by the same player. The first
    // identification of an unchanged owner keeps the current session.
    if (identifiedToken_ || newOwner) {
        sync_.NewSession();  // another sign-in: its first fetch reconciles again
    }
    identifiedToken_ = token;
    // For an unchanged owner the totals on show stay; a new owner gets the totals of their own
    // ledger entry, saved at once.
    if (newOwner) {
        GameManager::SetResources(ledger_->Current().totals);
        SaveLedger();
    }
}

// Each answer either requests the next page through this same method or ends the fetch. The page
// collection is shared by the callbacks, and the fetch id stays the same throughout, so sync_ sees
// several pages as one fetch.
void GamePlayManager::RequestInventoryPage(std::shared_ptr<InventoryPages> pages, InventorySync::FetchId id,
                                           std::function<void()> done) {
    Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance();
    if (house == nullptr) {
        done();
        return;
    }
    const std::string token = pages->NextToken();
    StartIndependentTask(house->GetMyInventoryByGame(
        kInventoryPageSize, token,
        [this, pages, id, done](const std::optional<Halvorn::GetMyInventoryByGame>& answer) {
            switch (pages->Add(answer)) {
                case InventoryPages::Step::NextPage:
                    RequestInventoryPage(pages, id, done);
                    // Returns without done, which is left to the last page so that it runs once
                    // per fetch.
                    return;
                case InventoryPages::Step::Complete:
                    FinishFetch(id, pages->Entries());
                    break;
                case InventoryPages::Step::Failed:
                    // A failure is reported as well, without entries, so that sync_ learns this
                    // fetch is over.
                    FinishFetch(id, std::nullopt);
                    break;
            }
            done();
        }));
}

// Lets sync_ reconcile the fetched entries with a local copy of the totals, the ledger's
// unaccepted change and the totals pushed last. The game sees the copy only when the answer is not
// ignored.
void GamePlayManager::FinishFetch(InventorySync::FetchId id,
                                  const std::optional<std::vector<Halvorn::Inventory>>& entries) {
    ResourceVector totals = GameManager::Resources();
    switch (
        sync_.FetchAnswered(id, entries, totals, ledger_->Current().unaccepted, ledger_->Current().pushed)) {
        case InventorySync::FetchOutcome::Accepted:
            engine::LogInfo(
                "GamePlayManager: the marketplace already holds the totals pushed last; the change "
                "earned on this device is not added again");
            GameManager::SetResources(totals);
            ledger_->SetTotals(totals);
            // Settles the pending change, which the marketplace turned out to hold already. The
            // save follows, so the new totals and the cleared change reach the disk together.
            ledger_->Accepted();
            SaveLedger();
            break;
        case InventorySync::FetchOutcome::Applied:
            GameManager::SetResources(totals);
            ledger_->SetTotals(totals);
            SaveLedger();
            break;
        case InventorySync::FetchOutcome::PushAgain:
            GameManager::SetResources(totals);
            ledger_->SetTotals(totals);
            SaveLedger();
            // Pushes only after the reconciled totals are in the game state and the ledger, since
            // SavePlayerResources reads them from there.
            SavePlayerResources();
            break;
        case InventorySync::FetchOutcome::Ignored:
            break;
    }
}

void GamePlayManager::SavePlayerResources() {
    const std::optional<InventorySync::PushId> push = sync_.StartPush();
    if (!push) {
        return;  // pushed once the first fetch has told the service's totals
    }
    Halvorn::AuctionHouse* house = Marketplace();
    if (house == nullptr) {
        // A started push must be closed even when no request goes out, so it is answered as not
        // accepted.
        sync_.PushAnswered(*push, false);
        return;
    }
    // The totals about to be pushed are on disk before the request leaves. If the answer is lost,
    // a later fetch can compare them with the marketplace's totals and avoid adding the same
    // change twice.
    ledger_->Pushing(GameManager::Resources());
    SaveLedger();
    StartIndependentTask(house->PushInventory(
        InventoryDeltas(GameManager::Resources()),
        [this, id = *push](const std::optional<::PushInventory>& answer) {
            const bool accepted = Halvorn::IsComplete(answer) && answer->data->pushInventory;
            // Acceptance alone does not settle the ledger: sync_ also checks the push id, and the
            // unaccepted change is cleared only when it returns true.
            if (sync_.PushAnswered(id, accepted)) {
                if (ledger_->Current().HasUnaccepted()) {
                    engine::LogInfo(
                        "GamePlayManager: the marketplace accepted the totals earned on this device");
                }
                ledger_->Accepted();
                SaveLedger();
            }
            if (!accepted) {
                Halvorn::APIManager::ShowSomethingWentWrong();  // a push the service did not take
            }
        }));
}

void GamePlayManager::HighScoreSet() {
    const int32_t score = OverallGameScore();
    // A score equal to the one the service holds is not sent again.
    if (GameManager::HighScoreInAPI >= score) {
        return;
    }
    Halvorn::AuctionHouse* house = Marketplace();
    if (house == nullptr) {
        return;
    }
    StartIndependentTask(house->UpdateHighScore(score, [](const std::optional<::UpdateHighScore>& answer) {
        if (!Halvorn::IsComplete(answer) || !answer->data->setHighScore) {
            Halvorn::APIManager::ShowSomethingWentWrong();  // a push the service did not take
        }
    }));
}

void GamePlayManager::ResetMissionTally() {
    // Has to come first: an ending still pending is settled from the tally, which the next lines
    // set to zero. The state is freed last, after which GameOver is accepted again.
    LeaveMission();
    std::fill(CurrentMissionResources.begin(), CurrentMissionResources.end(), 0);
    std::fill(RepairResources.begin(), RepairResources.end(), 0);
    endState_ = EndState::None;
    reportedMissingLevel_ = false;
}

void GamePlayManager::AddToMissionTally(int kind) {
    // The sign is tested before the cast, which would turn -1 into a huge index. Valid kinds run
    // from 0 to one less than the tally's size; others are logged and not counted.
    if (kind < 0 || static_cast<size_t>(kind) >= CurrentMissionResources.size()) {
        engine::LogError("GamePlayManager: pickup of unknown resource kind " + std::to_string(kind));
        return;
    }
    ++CurrentMissionResources[static_cast<size_t>(kind)];
}

}  // namespace game
