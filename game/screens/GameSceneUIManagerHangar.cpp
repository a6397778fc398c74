// The hangar half of the screen flow: the plane list, a plane's details with its six upgrade rows, the
// upgrade cost popup and the purchase popup. Every purchase or upgrade pays through
// GamePlayManager::SubtractResources (which also pushes the inventory) and saves the progress file.
//
// Beyond the plain flow, the hangar refuses what would corrupt progress: a plane or row number outside
// the catalogue, an upgrade of a statistic already at its last level (its row's button is shown disabled
// with UpgradeMaxText instead), and a confirmed payment the player can no longer afford (the counts may
// have changed since the popup opened). Each is logged and changes nothing.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/SaveLoadData.h"
#include "game/mission/SceneEffects.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/HangarRow.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "game/state/PeopleNumbers.h"

namespace game {
namespace {

// Walks the player from the plane list to a paid upgrade or purchase. PlaneClick stores the chosen
// plane in currentPlanNoForUpgrade, PlanUpgradeButtonClick adds the row and its price, and
// PlaneUpgradeAndSubtractResources checks again, pays and raises the level. PlaneBuyButtonClick
// selects a plane, buys it or shows what is lacking. CurrentResources is only a copy of the
// player's counts and TargetResources the price compared with it, so CurrentResourcesSetup must
// run before isEnoghResources. After a change, PlaneSetup and PlaneClick redraw from the catalogue
// records.
constexpr int kHangarPanel = 2;
constexpr int kDetailsPanel = 9;
constexpr int kUpgradeCostPanel = 10;
constexpr int kPurchasePanel = 11;
// List entries from this one on are shown locked, whatever the catalogue holds.
constexpr int kOpenListEntries = 8;

template <class T>
const T* At(const std::vector<T>& items, int index) {
    // Null for an index outside the list. SetActiveAt, SetFillAt and SetTextAt then do nothing, so
    // a scene list shorter than the catalogue or the resource kinds is tolerated.
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)]
                                                                   : nullptr;
}

void SetActiveAt(const std::vector<engine::ObjectRef>& refs, int index, bool active) {
    if (const engine::ObjectRef* ref = At(refs, index)) {
        ref->SetActive(active);
    }
}

void SetFillAt(const std::vector<engine::ObjectRef>& refs, int index, float amount) {
    if (const engine::ObjectRef* ref = At(refs, index)) {
        SetImageFill(*ref, amount);
    }
}

void SetTextAt(const std::vector<engine::ObjectRef>& refs, int index, std::string_view text) {
    if (const engine::ObjectRef* ref = At(refs, index)) {
        SetLabelText(*ref, text);
    }
}

void PlaySound(std::string_view name) {
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->SoundBtnClicked(name);
    }
}

// Finds the catalogue record of a plane, or null when there is no controller or the number is out
// of range, such as the -1 that currentPlanNoForUpgrade starts with. The pointer leads into the
// controller's own list, so a write through it changes the shared record.
Planes* PlaneRecord(int PlaneNo) {
    GamePlayManager* controller = GamePlayManager::instance;
    if (controller == nullptr || PlaneNo < 0 ||
        static_cast<size_t>(PlaneNo) >= controller->AllPlane.Plane.size()) {
        return nullptr;
    }
    return &controller->AllPlane.Plane[static_cast<size_t>(PlaneNo)];
}

bool IsRowNumber(int PowerupNo) {
    return PowerupNo >= 0 && PowerupNo < kPlaneStatisticCount;
}

// Reads the table unchecked: callers either test IsRowNumber first or loop below
// kPlaneStatisticCount.
PlaneStatistic RowStatistic(int PowerupNo) {
    return kPlaneStatistics[static_cast<size_t>(PowerupNo)];
}

// The price of the row's next step, or null at its last level.
const PlaneResourcesName* NextStepPrice(const Planes& plane, PlaneStatistic statistic) {
    // A statistic's level is also the index of its next price. With five prices, level 3 costs
    // entry 3, and level 5 finds no entry, which means the last level is reached.
    const std::vector<PlaneResourcesName>& table = StatisticPriceTable(plane, statistic);
    const int32_t level = StatisticLevel(plane, statistic);
    return level >= 0 && static_cast<size_t>(level) < table.size() ? &table[static_cast<size_t>(level)]
                                                                   : nullptr;
}

// The upgrade button of a row: enabled with `text`, or disabled with the last-level caption.
void ShowUpgradeButton(const engine::ObjectRef& ref, bool available, const std::string& text) {
    engine::GameObject* object = ref.Get();
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(available);
    if (engine::TextLabel* caption = button->Label()) {
        caption->SetText(text);
    }
}

void SavePlaneProgress() {
    // Failures are logged and not returned, so the change made in memory stands even if the file
    // could not be written.
    if (SaveLoadData::instance == nullptr) {
        engine::LogError("Error Saving Data: the scene has no progress component");
        return;
    }
    if (const engine::IoStatus saved = SaveLoadData::instance->SaveData(); !saved) {
        engine::LogError("Error Saving Data: " + saved.Error());
    }
}

void PayTarget(const ResourceVector& price) {
    if (GamePlayManager* controller = GamePlayManager::instance) {
        controller->SubtractResources(price);
    }
}

// A price shown resource by resource: each gauge held / required, each count as "held / required" and
// its row shown only when the resource is needed.
struct PriceRows {
    const std::vector<engine::ObjectRef>& fills;
    const std::vector<engine::ObjectRef>& counts;
    const std::vector<engine::ObjectRef>* rows;  // null: each count's parent is its row
};

void ShowPrice(const PriceRows& shown, const ResourceVector& held, const ResourceVector& price) {
    for (int k = 0; k < kResourceKindCount; ++k) {
        const auto kind = static_cast<size_t>(k);
        SetFillAt(shown.fills, k, HeldFraction(held[kind], price[kind]));
        const engine::ObjectRef* count = At(shown.counts, k);
        if (count == nullptr) {
            continue;
        }
        SetLabelText(*count, FormatHaveNeed(held[kind], price[kind]));
        if (shown.rows != nullptr) {
            SetActiveAt(*shown.rows, k, price[kind] > 0);
        } else {
            SetParentActive(*count, price[kind] > 0);
        }
    }
}

}  // namespace

// ---- Resources and prices ----

void GameSceneUIManager::CurrentResourcesSetup() {
    // Later changes to the player's counts do not reach this copy, so it must be taken afresh
    // before a check or a price display.
    CurrentResources = GameManager::Resources();
}

void GameSceneUIManager::SetTargetResources(const PlaneResourcesName& price) {
    TargetResources = price.ToArray();
}

bool GameSceneUIManager::isEnoghResources() const {
    return IsAffordable(CurrentResources, TargetResources);
}

// ---- The plane list ----

void GameSceneUIManager::PlaneOnOff(int No) {
    for (const engine::ObjectRef& model : AllPlayerPlanesObj) {
        model.SetActive(false);
    }
    SetActiveAt(AllPlayerPlanesObj, No, true);
}

// Redraws each list entry from the records and puts the flown plane's model on. Entry i stands for
// catalogue plane i, and an entry with no object is passed over without shifting the others.
void GameSceneUIManager::PlaneSetup() {
    for (size_t entryNo = 0; entryNo < AllPlanes.size(); ++entryNo) {
        Plane* entry = AllPlanes[entryNo].Get();
        if (entry == nullptr) {
            continue;
        }
        const int i = static_cast<int>(entryNo);
        const Planes* record = PlaneRecord(i);
        // Plane 0 counts as owned even without a record or with isPlaneBuy unset; any other plane
        // needs a record that says so.
        if (i == 0 || (record != nullptr && record->isPlaneBuy)) {
            const bool flown = GameManager::isPlaneSelected(i);
            if (flown) {
                PlaneOnOff(i);
            }
            entry->ShowOwned(flown, GameManager::GetPlaneLevelNo(i), SelectStateImg);
        } else {
            entry->ShowNotOwned(BuyStateImg);
        }
        // The lock is set apart from ownership: entries 0 to 7 are open and entry 8 is the first
        // locked one, even if it is owned.
        entry->ShowLocked(i >= kOpenListEntries);
    }
}

// ---- A plane's details ----

void GameSceneUIManager::PlaneClick(int PlaneNo) {
    PlaySound("ButtonClicked");
    const Planes* plane = PlaneRecord(PlaneNo);
    if (plane == nullptr) {
        engine::LogError("GameSceneUIManager: no plane " + std::to_string(PlaneNo) + " in the catalogue");
        return;
    }
    // Stored only once the record is known to exist, so a bad number leaves the earlier choice in
    // place. The upgrade and purchase handlers work on this plane.
    currentPlanNoForUpgrade = PlaneNo;
    if (const engine::SpriteRef* picture = At(PlaneSprites, PlaneNo)) {
        engine::GameObject* header = UpgradePlaneImage.Get();
        if (auto* image = header != nullptr ? header->GetComponent<engine::Image>() : nullptr) {
            image->SetSprite(*picture);
        }
    }
    SetLabelText(UpgradePlaneName, plane->PlaneName);
    SetLabelText(UpgradePlaneDesc, plane->PlaneDesc);
    SetLabelText(UpgradePlaneLevel, std::to_string(plane->LevelNo));
    // PopupOnOff hides every panel, so the details must be switched on after it, over the list. It
    // also closes an open cost or purchase popup, which is how the cost popup goes away after a
    // confirmed upgrade.
    PopupOnOff(kHangarPanel);
    SetActiveAt(PopupBG, kDetailsPanel, true);
    LockPlaneUpgradeScene.SetActive(false);
    for (int r = 0; r < kPlaneStatisticCount; ++r) {
        const StatisticRowDisplay row = StatisticRow(*plane, RowStatistic(r));
        SetTextAt(UpgradePowerupText, r, row.Text());
        SetFillAt(UpgradeFillImage, r, row.currentFill);
        SetFillAt(UpgradeDarkFillImage, r, row.nextFill);
        if (const engine::ObjectRef* button = At(UpgradeButtons, r)) {
            ShowUpgradeButton(*button, !row.atLastLevel, row.atLastLevel ? UpgradeMaxText : UpgradeText);
        }
    }
    LockPlaneUpgradeScene.SetActive(!plane->isPlaneBuy);
}

// ---- Upgrades ----

void GameSceneUIManager::PlanUpgradeButtonClick(int PowerupNo) {
    PlaySound("ButtonClicked");
    currentPowerupNoForUpgrade = PowerupNo;
    CurrentResourcesSetup();
    // Both button groups start hidden and PlanUpgradeUISetup shows one of them, so a group from
    // the previous popup cannot linger beside the new one.
    EnoghResourceDownBtns.SetActive(false);
    NotEnoghResourceDownBtns.SetActive(false);
    if (!IsRowNumber(PowerupNo)) {
        engine::LogError("GameSceneUIManager: no upgrade row " + std::to_string(PowerupNo));
        return;
    }
    const Planes* plane = PlaneRecord(currentPlanNoForUpgrade);
    if (plane == nullptr) {
        engine::LogError("GameSceneUIManager: an upgrade needs a plane chosen first");
        return;
    }
    const PlaneResourcesName* price = NextStepPrice(*plane, RowStatistic(PowerupNo));
    if (price == nullptr) {
        engine::LogWarning(
            "GameSceneUIManager: " + std::string(kStatisticTitles[static_cast<size_t>(PowerupNo)]) +
            " is at its last level");
        return;
    }
    SetTargetResources(*price);
    SetLabelText(ResourcesPopupPowerUpName, kStatisticTitles[static_cast<size_t>(PowerupNo)]);
    PlanUpgradeUISetup(PowerupNo);
}

void GameSceneUIManager::PlanUpgradeUISetup(int PowerupNo) {
    const Planes* plane = PlaneRecord(currentPlanNoForUpgrade);
    if (plane == nullptr || !IsRowNumber(PowerupNo)) {
        return;
    }
    const StatisticRowDisplay row = StatisticRow(*plane, RowStatistic(PowerupNo));
    SetLabelText(ResourcesPopupPowerUpText, row.Text());
    SetImageFill(ResourcesPopupPowerUpDarkFillImage, row.nextFill);
    SetImageFill(ResourcesPopupPowerUpFillImage, row.currentFill);
    SetActiveAt(PopupBG, kUpgradeCostPanel, true);
    // This popup has no separate list of rows, so null makes ShowPrice switch each count's parent.
    ShowPrice({ResourcesUpgradePopupFillImage, ResourcesUpgradePopupReqResourcesTxt, nullptr},
              CurrentResources, TargetResources);
    if (isEnoghResources()) {
        EnoghResourceDownBtns.SetActive(true);
    } else {
        PlaySound("NegativeClicked");
        NotEnoghResourceDownBtns.SetActive(true);
    }
}

void GameSceneUIManager::PlaneUpgradeAndSubtractResources() {
    PlaySound("PurchaseClicked");
    const int planeNo = currentPlanNoForUpgrade;
    Planes* plane = PlaneRecord(planeNo);
    if (plane == nullptr || !IsRowNumber(currentPowerupNoForUpgrade)) {
        engine::LogError("GameSceneUIManager: no upgrade chosen");
        return;
    }
    const PlaneStatistic statistic = RowStatistic(currentPowerupNoForUpgrade);
    // Tested before payment, since raising a level past the price table would charge for a step
    // that does not exist.
    if (NextStepPrice(*plane, statistic) == nullptr) {
        engine::LogWarning("GameSceneUIManager: the statistic is already at its last level");
        return;
    }
    CurrentResourcesSetup();
    if (!isEnoghResources()) {
        engine::LogWarning("GameSceneUIManager: the upgrade is no longer affordable");
        PlaySound("NegativeClicked");
        return;
    }
    PayTarget(TargetResources);
    // StatisticLevel gives a reference here, so this raises the level in the record itself. Going
    // from 2 to 3 makes entry 3 of the price table the next price.
    ++StatisticLevel(*plane, statistic);
    // Only fire power carries the plane's own level with it. GameManager sets that level and the
    // record takes the value read back, so the list, which asks GameManager, and the details,
    // which read the record, show the same number.
    if (statistic == PlaneStatistic::FirePower) {
        GameManager::SetPlaneLevelNo(planeNo);
        plane->LevelNo = GameManager::GetPlaneLevelNo(planeNo);
    }
    PlaneSetup();
    PlaneClick(planeNo);
    SavePlaneProgress();
}

// ---- Buying and choosing ----

void GameSceneUIManager::PlaneBuyButtonClick(int PlaneNo) {
    PlaySound("ButtonClicked");
    Planes* plane = PlaneRecord(PlaneNo);
    if (plane == nullptr) {
        engine::LogError("GameSceneUIManager: no plane " + std::to_string(PlaneNo) + " in the catalogue");
        return;
    }
    if (plane->isPlaneBuy) {
        GameManager::SetCurrentPlaneNo(PlaneNo);
        PlaneSetup();
        SavePlaneProgress();
        return;
    }
    // From here the plane is not owned. If the counts cover the price it is bought at once, with
    // no further question; otherwise the purchase popup shows what is missing.
    CurrentResourcesSetup();
    SetTargetResources(plane->Upgrade.PlaneUpgradeType.PlaneBuy);
    if (isEnoghResources()) {
        // Paid before the progress file records the plane, so a failure in between never leaves a plane
        // owned but unpaid.
        PayTarget(TargetResources);
        // Set before PlaneSetup and PlaneClick, which read it to draw the entry as owned and to
        // lift the cover from the upgrade rows.
        plane->isPlaneBuy = true;
        GameManager::SetPlaneLevelNo(PlaneNo);
        plane->LevelNo = GameManager::GetPlaneLevelNo(PlaneNo);
        GameManager::SetCurrentPlaneNo(PlaneNo);
        SavePlaneProgress();
        PlaneSetup();
        PlaneClick(PlaneNo);
        PlaySound("PurchaseClicked");
        return;
    }
    // The details open first because PlaneClick hides every panel; the purchase popup would vanish
    // if it were switched on before.
    PlaneClick(PlaneNo);
    ShowPrice({PlaneBuyPopupFillImage, PlaneBuyPopupReqResourcesTxt, &PlaneBuyPopupResourcesObj},
              CurrentResources, TargetResources);
    SetActiveAt(PopupBG, kPurchasePanel, true);
    PlaySound("NegativeClicked");
}

void GameSceneUIManager::PlaneBuyClickInUpgrade() {
    // Buys or selects the plane last opened in the details. Before any plane was chosen the number
    // is -1, which PlaneBuyButtonClick logs and refuses.
    PlaneBuyButtonClick(currentPlanNoForUpgrade);
}

void GameSceneUIManager::HangarPopupCloseClick() {
    // Only the two popups are hidden, so the details panel beneath shows again. TargetResources
    // keeps its price, and nothing is paid.
    SetActiveAt(PopupBG, kUpgradeCostPanel, false);
    SetActiveAt(PopupBG, kPurchasePanel, false);
    PlaySound("ButtonClicked");
}

}  // namespace game
